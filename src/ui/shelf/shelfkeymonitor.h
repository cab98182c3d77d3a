#pragma once

#include <QObject>

class QKeyEvent;
class ShelfContent;
class ShelfWindow;

// The shelf's keys wherever the focus is inside its window (the filter field
// keeps the focus while the arrows move through the tiles): Return, Escape,
// Tab and the arrows, while the window shows and holds the keyboard focus.
// Watches the whole application while installed.
class ShelfKeyMonitor : public QObject {
    Q_OBJECT

public:
    ShelfKeyMonitor(const ShelfWindow &window, const ShelfContent &content,
                    QObject *parent = nullptr);
    ~ShelfKeyMonitor() override;

    void install();
    void remove();

Q_SIGNALS:
    // Return; with Alt held the shelf stays up.
    void returnPressed(bool keepVisible);
    // Tab leaves the tiles: the keyboard selection is dropped.
    void tabPressed();
    void escapePressed();
    void arrowPressed(int dx, int dy);
    // The Menu key (a context-menu request from the keyboard) or Shift+F10
    // while a tile is selected with the keyboard.
    void menuKeyPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handle(const QKeyEvent &event);

    const ShelfWindow &m_window;
    const ShelfContent &m_content;
    bool m_installed = false;
};
