#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;
class ShelfContent;
class ShelfWindow;

// The shelf's keys wherever the focus is inside its window, while the window
// shows and holds the keyboard focus. In the filter field and the tiles:
// Return, Escape and the arrows act on the tiles (the field keeps the focus
// while the arrows move through them). Text typed anywhere in the window goes
// to the filter field; Escape in the sidebar or on a button goes back to it,
// and Return presses a focused button. Watches the whole application while
// installed.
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
    void escapePressed();
    void arrowPressed(int dx, int dy);
    // The Menu key (a context-menu request from the keyboard) or Shift+F10
    // while a tile is selected with the keyboard.
    void menuKeyPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handle(QWidget &receiver, const QKeyEvent &event);
    // Elsewhere than the filter field and the tiles.
    bool handleElsewhere(QWidget &focus, const QKeyEvent &event);
    bool sendToFilter(const QKeyEvent &event);
    static bool isText(const QKeyEvent &event);

    const ShelfWindow &m_window;
    const ShelfContent &m_content;
    bool m_installed = false;
    bool m_forwarding = false;
};
