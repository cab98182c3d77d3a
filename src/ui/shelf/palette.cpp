/*
 * Works out the seven colours from the style, the accent, the darkness and the desktop's colours.
 * `current` collects those inputs from the settings and the application's palette and passes them
 * to `make`, which picks a fixed recipe per style. The result is a plain value that does not
 * follow later changes, so it has to be asked for again after one.
 */
#include "ui/shelf/palette.h"

#include "core/store/preferences.h"
#include "ui/shelf/appearance.h"

#include <QGuiApplication>
#include <QPalette>

QColor Palette::blend(const QColor &from, const QColor &towards, double fraction)
{
    // With a fraction of 0.46, a component going from 1 to 0 ends at 0.54. The fraction is not
    // clamped, so callers keep it between 0 and 1.
    const auto mix = [fraction](double a, double b) {
        return (1 - fraction) * a + fraction * b;
    };
    return QColor::fromRgbF(
        float(mix(from.redF(), towards.redF())), float(mix(from.greenF(), towards.greenF())),
        float(mix(from.blueF(), towards.blueF())), float(mix(from.alphaF(), towards.alphaF())));
}

QColor Palette::grey(double white, double alpha)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

QColor Palette::rgb(double red, double green, double blue)
{
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

QColor Palette::color(const RgbColor &color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue),
                            float(color.alpha));
}

QColor Palette::withAlpha(QColor color, double alpha)
{
    // The alpha is replaced, not multiplied: a colour at 0.5 given 0.14 ends at 0.14, not 0.07.
    color.setAlphaF(float(alpha));
    return color;
}

QColor Palette::systemBlue()
{
    return QColor(0, 122, 255);
}

QColor Palette::systemPurple()
{
    return QColor(175, 82, 222);
}

Palette Palette::make(VisualStyle style, const QColor &accent, bool dark,
                      const SystemColors &system)
{
    const QColor label = system.label;
    const QColor secondary = system.secondaryLabel;
    switch (style) {
    case VisualStyle::DefaultStyle:
        // The values are matched to the fields by position: window, panel, sidebar, text, muted,
        // hover, accent. Reordering the fields would swap colours without an error. The hover's
        // 0.16 replaces the alpha that the quaternary label came with.
        return {system.windowBackground,
                system.controlBackground,
                system.controlBackground,
                label,
                secondary,
                withAlpha(system.quaternaryLabel, 0.16),
                accent};
    case VisualStyle::Luminous:
        return dark ? Palette{grey(0.12), grey(0.18), grey(0.105),
                              label,      secondary,  withAlpha(accent, 0.11),
                              accent}
                    : Palette{grey(0.98), grey(1),   grey(0.965),
                              label,      secondary, withAlpha(accent, 0.11),
                              accent};
    // The darkness is not consulted: this style has dark greys and white text in either
    // appearance.
    case VisualStyle::Obsidian:
        return {grey(0.055), grey(0.11), grey(0.035), Qt::white, grey(0.7), withAlpha(accent, 0.17),
                accent};
    case VisualStyle::Overlay:
        return dark ? Palette{grey(0.105), grey(0.145), grey(0.075),
                              label,       secondary,   withAlpha(accent, 0.14),
                              accent}
                    : Palette{grey(0.97), grey(1),   grey(0.93),
                              label,      secondary, withAlpha(accent, 0.14),
                              accent};
    // Text and muted colours are fixed here, because the desktop's label colours are not chosen
    // for these violet surfaces.
    case VisualStyle::Cleaner:
        return dark ? Palette{rgb(0.2, 0.055, 0.39),
                              rgb(0.38, 0.17, 0.58),
                              rgb(0.14, 0.035, 0.31),
                              Qt::white,
                              rgb(0.88, 0.8, 0.95),
                              withAlpha(accent, 0.28),
                              accent}
                    : Palette{rgb(0.91, 0.82, 0.98),
                              rgb(0.985, 0.93, 1),
                              rgb(0.8, 0.68, 0.94),
                              rgb(0.16, 0.06, 0.25),
                              rgb(0.34, 0.2, 0.43),
                              withAlpha(accent, 0.18),
                              accent};
    }
    // Reached only with a value outside the cases above; all seven colours are then invalid ones.
    return {};
}

Palette::SystemColors Palette::systemColors()
{
    return systemColors(QGuiApplication::palette());
}

Palette::SystemColors Palette::systemColors(const QPalette &palette)
{
    // The fainter labels are the window text at 55% and 10% alpha, so they turn light or dark
    // along with it.
    const QColor label = palette.color(QPalette::WindowText);
    return {palette.color(QPalette::Window), palette.color(QPalette::Base), label,
            withAlpha(label, 0.55), withAlpha(label, 0.1)};
}

Palette Palette::current(const Preferences &preferences)
{
    const RgbColor accent = preferences.accentColor();
    // Only red, green and blue are passed on, which makes the accent opaque whatever alpha was
    // stored. Darkness and system colours both come from the application's palette, so they agree
    // with each other.
    return make(preferences.visualStyle(),
                QColor::fromRgbF(float(accent.red), float(accent.green), float(accent.blue)),
                Appearance::isDark(), systemColors());
}
