#pragma once

#include <QColor>
#include <QObject>

#include <memory>

class FullScreenOverlayView;
class Preferences;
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
    // Covers the screen when the preferences ask for the "Overlay" style and
    // the program may place a window over a whole screen (a compositor that
    // places every window itself would show the cover as one more window
    // beside the shelf); hides it otherwise. True when it covers.
    bool present(QScreen *screen, const Preferences &preferences, bool mayCoverScreen);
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
