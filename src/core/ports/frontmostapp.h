#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <optional>

// The application whose window the user is looking at.
struct FrontmostApplication {
    // Names the application the way the platform does (a bundle identifier, a
    // window class); empty when it has none.
    QString identifier;
    qint64 processId = 0;
    // The active window's title, and its place on the screen.
    QString windowTitle;
    std::optional<QRect> windowGeometry;
    // The window belongs to this program.
    bool isThisApplication = false;
};

class FrontmostApp {
public:
    virtual ~FrontmostApp() = default;
    // None when no window is active.
    virtual std::optional<FrontmostApplication> frontmost() const = 0;
};
