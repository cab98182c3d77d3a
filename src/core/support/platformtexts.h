#pragma once

#include <QString>

// The few user-facing words that name a place of the platform. Everything
// else the program says is the same on every system.
namespace PlatformText {

inline QString onThisComputer()
{
    return QStringLiteral("on this computer");
}

// Where the user lets this program read other applications' windows.
inline QString accessibilitySetting()
{
    return QStringLiteral(
        "turn on assistive technologies in your desktop’s accessibility settings");
}

} // namespace PlatformText
