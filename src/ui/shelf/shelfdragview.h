#pragma once

#include <QWidget>

// The shelf's top bar: pressing on its background moves the window.
class ShelfDragView : public QWidget {
    Q_OBJECT

public:
    explicit ShelfDragView(QWidget *parent = nullptr);

Q_SIGNALS:
    // The user moved the window with the bar.
    void moved();
    // A secondary click on the bar.
    void menuRequested(const QPoint &globalPosition);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPoint m_grab;
    bool m_dragging = false;
};
