#pragma once

#include <QObject>
#include <QRect>
#include <QRectF>
#include <QTimer>

#include <functional>

class Preferences;
class QScreen;
class ShelfWindow;

// Where the shelf's window is: restored from the settings the first time it
// opens, or put in its default place; the user's moves and resizes are
// remembered a quarter of a second after they end. A frame the program gave
// the window itself is not the user's and is not remembered.
class ShelfFrameKeeper : public QObject {
    Q_OBJECT

public:
    ShelfFrameKeeper(ShelfWindow &window, Preferences &preferences, QObject *parent = nullptr);

    // The screen the shelf opens on: the pointer's, else the window's, else
    // the primary one.
    QScreen *preferredScreen() const;
    static QRectF visibleFrame(const QScreen *screen);

    bool hasRestored() const { return m_restored; }
    void restore();
    void setProgramGeometry(const QRect &frame);
    // Forgets the remembered frame and puts the window in its default place.
    void resetToDefault();
    // "Scale Window to Dodazev" (and no frame of the user's): as wide as the
    // screen allows, as high as the content needs at that width, growing and
    // shrinking downwards. `contentHeight` answers for a width of the tiles.
    void followContent(const std::function<double(double tilesWidth)> &contentHeight);
    // The window moved or changed size: remembered once it rests.
    void windowChanged() { m_save.start(); }
    void cancelPendingSave() { m_save.stop(); }
    QTimer *saveTimer() { return &m_save; }

private:
    void placeAtDefault();
    void store();

    ShelfWindow &m_window;
    Preferences &m_preferences;
    QRect m_programGeometry;
    bool m_restored = false;
    QTimer m_save;
};
