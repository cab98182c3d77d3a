#pragma once

#include "core/shelf/shelfemptymessage.h"

#include <QWidget>

class Preferences;
class QLabel;
class ShelfContent;
class QPushButton;

// Where the tiles would be, when there are none: the shelf's message, and
// for an empty library the button that imports the browsers' bookmarks.
class ShelfEmptyView : public QWidget {
    Q_OBJECT

public:
    explicit ShelfEmptyView(QWidget *parent = nullptr);

    // Shows the message, or hides the view when there is none.
    void showMessage(const std::optional<ShelfEmptyMessage> &message);
    // The message for what the shelf shows now, in the words of the settings' shortcuts.
    void showState(const ShelfContent &content, const Preferences &preferences,
                   qsizetype libraryCount, const QString &filterText);
    void setTextColor(const QColor &color);

    QLabel *label() const { return m_label; }
    QPushButton *importButton() const { return m_import; }
    std::optional<ShelfEmptyMessage::Kind> kind() const { return m_kind; }

Q_SIGNALS:
    void importRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitLabel();

    QLabel *m_label;
    QPushButton *m_import;
    std::optional<ShelfEmptyMessage::Kind> m_kind;
};
