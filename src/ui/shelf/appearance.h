#pragma once

#include "core/store/settingenumerations.h"

#include <QPalette>

// The light or dark look of the program's windows.
namespace Appearance {

// System keeps the desktop's palette; Light and Dark set a palette of their own.
void apply(AppearanceChoice choice);
// The palette of the light or the dark look.
QPalette palette(bool dark);
// The desktop's own palette, whatever the program's choice.
QPalette desktopPalette();
// Whether the application's palette is a dark one.
bool isDark();

} // namespace Appearance
