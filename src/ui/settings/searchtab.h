#pragma once

#include "core/destinations/searchenginedefinition.h"

#include <QList>
#include <QWidget>

class Preferences;
class QTableWidget;
class SearchEngineTextField;

// The Search tab: an editable table of the search engines, every invalid cell
// marked in red with its message as tool tip. Nothing is refused: engines are
// stored as typed.
class SearchTab : public QWidget {
    Q_OBJECT

public:
    explicit SearchTab(Preferences &preferences, QWidget *parent = nullptr);

    // The stored engines, when they differ from the table's.
    void sync();
    void addSearchEngine();
    void deleteSearchEngine(const QUuid &id);

    QTableWidget *table() const { return m_table; }
    SearchEngineTextField *field(int row, SearchEngineField field) const;

private:
    void reload();
    // The row of an engine; -1 when it is gone.
    qsizetype row(const QUuid &engineID) const;
    QWidget *searchCell(int row, int column);
    void commitSearchField(SearchEngineTextField *field);
    void commitFocusedField();
    bool tabPressed(SearchEngineTextField *field, bool backward);
    void focusSearchField(int row, int column);

    Preferences &m_preferences;
    QTableWidget *m_table;
    QList<SearchEngineDefinition> m_engines;
};
