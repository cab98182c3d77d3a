#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <optional>

// Draws an SVG picture the user chose in the icon picker into a 256 by 256
// PNG, once, in a process of its own: a drawing can take seconds and
// gigabytes (one path of many dashes), and a process can be held to a time
// and a memory budget and stopped, where a drawing inside this one could not.
// A drawing that names anything outside itself (a picture, a style sheet, an
// entity) is refused before it is drawn, so nothing it names is ever read.
namespace SvgRasterizer {

// The argument that makes the program draw the SVG on its standard input
// onto its standard output and end.
inline constexpr char argument[] = "--rasterize-svg";

// Whether the bytes look like an SVG document (not a compressed one).
bool isSvg(QByteArrayView bytes);
// Whether the document names nothing outside itself: no entity, no
// <image>, no link or style sheet but to a part of itself.
bool isSelfContained(const QByteArray &svg);

// The PNG of `svg`, drawn by `program` run with `argument`; none when the
// drawing is refused, fails, or outlasts `budget`.
std::optional<QByteArray> rasterize(const QByteArray &svg, const QString &program,
                                    std::chrono::milliseconds budget = std::chrono::seconds(5));

// The program's side, before any application object exists: draws standard
// input to standard output under a memory limit. The exit code.
int run();

} // namespace SvgRasterizer
