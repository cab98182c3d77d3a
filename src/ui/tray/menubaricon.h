#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The tray icon's image: the symbol fitted into a 7-point box (the dot) or a
// 16-point box (every other symbol), centred on an 18-point square canvas.
// A template: black in its alpha channel, tinted for the panel it sits on.
namespace MenuBarIcon {

constexpr double canvas = 18;

std::optional<QImage> image(const QString &symbol, bool isDot, double devicePixelRatio = 1);

} // namespace MenuBarIcon
