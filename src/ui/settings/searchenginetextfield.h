#pragma once

#include "core/destinations/searchenginedefinition.h"

#include <QLineEdit>
#include <QUuid>

#include <functional>

// One cell of the search-engine table: the field of an engine it edits.
class SearchEngineTextField : public QLineEdit {
    Q_OBJECT

public:
    SearchEngineTextField(const QUuid &engineID, SearchEngineField field,
                          QWidget *parent = nullptr);

    QUuid engineID() const { return m_engineID; }
    SearchEngineField searchField() const { return m_field; }

    // Tab (false) or Shift-Tab (true) in the field; answers whether it was
    // handled, else focus moves on as usual.
    std::function<bool(SearchEngineTextField *, bool backward)> onTab;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QUuid m_engineID;
    SearchEngineField m_field;
};
