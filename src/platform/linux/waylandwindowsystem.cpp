/*
 * Compares addresses with Qt's focus window; with none focused, the answer is no.
 */
#include "platform/linux/waylandwindowsystem.h"

#include <QGuiApplication>

bool WaylandWindowSystem::holdsKeyboardFocus(const QWindow &window) const
{
    return QGuiApplication::focusWindow() == &window;
}
