#pragma once

#include <QColor>
#include <QObject>

#include <memory>

class FullScreenOverlayView;
class QScreen;
class QWidget;

// The full-screen gradient behind the shelf in the "Overlay" style: a window
// of its own that never takes the focus; a click on it dismisses the shelf.
class ShelfOverlay : public QObject {
    Q_OBJECT

public:
    explicit ShelfOverlay(QObject *parent = nullptr);
    ~ShelfOverlay() override;

    // Covers `screen` with the gradient of `accent` and shows it.
    void cover(QScreen &screen, const QColor &accent, double transparency, bool dark);
    void hide();
    bool isVisible() const;
    // None until it was first shown.
    QWidget *window() const { return m_window.get(); }

Q_SIGNALS:
    void dismissed();

private:
    std::unique_ptr<QWidget> m_window;
    FullScreenOverlayView *m_view = nullptr;
};
