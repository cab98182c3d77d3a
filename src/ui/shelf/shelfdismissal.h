#pragma once

#include <QObject>
#include <QTimer>
#include <QWindow>

class QWidget;

// Puts the shelf away when the program no longer holds the keyboard focus,
// decided a moment after the focus left, when the window that took over is
// known: another window of Dodazev keeps the shelf up, another application
// does not. It follows the focus window: Qt's activation events for the shelf
// can go missing when it is hidden and shown again quickly (X reports the
// focus leaving a moment late), the focus window cannot.
class ShelfDismissal : public QObject {
    Q_OBJECT

public:
    explicit ShelfDismissal(const QWidget &window, QObject *parent = nullptr);

    // A pinned shelf stays.
    void setPinned(bool pinned) { m_pinned = pinned; }
    // A decision taken for an earlier loss of the focus no longer holds.
    void cancel() { m_decision.stop(); }
    QTimer *timer() { return &m_decision; }

Q_SIGNALS:
    // No window of the program holds the focus any more.
    void focusLeft();
    void dismissed();

private:
    void focusWindowChanged(QWindow *window);
    void decide();

    const QWidget &m_window;
    bool m_pinned = false;
    QTimer m_decision;
};
