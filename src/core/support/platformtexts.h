#pragma once

#include <QString>

// The few user-facing words that name a place of the platform. Everything
// else the program says is the same on every system.
namespace PlatformText {

inline QString onThisComputer()
{
    return QStringLiteral("on this computer");
}
inline QString revealInFileManager()
{
    return QStringLiteral("Reveal in File Manager");
}
inline QString reservedByDesktop()
{
    return QStringLiteral("reserved by the desktop or another app");
}

} // namespace PlatformText
