#pragma once

#include "core/store/rgbcolor.h"
#include "core/store/settingenumerations.h"

#include <QColor>
#include <QPalette>

class Preferences;

// The seven colours of the current visual style and appearance.
struct Palette {
    QColor window;
    QColor panel;
    QColor sidebar;
    QColor text;
    QColor muted;
    QColor hover;
    QColor accent;

    // The desktop's own colours that the default style and the label colours use.
    struct SystemColors {
        QColor windowBackground;
        QColor controlBackground;
        QColor label;
        QColor secondaryLabel;
        QColor quaternaryLabel;
    };

    static Palette make(VisualStyle style, const QColor &accent, bool dark,
                        const SystemColors &system);
    // For the application's palette and the settings.
    static Palette current(const Preferences &preferences);
    // From a palette: the application's unless a window has its own.
    static SystemColors systemColors(const QPalette &palette);
    static SystemColors systemColors();

    // Each component (1 - f)·from + f·towards, alpha included.
    static QColor blend(const QColor &from, const QColor &towards, double fraction);
    static QColor grey(double white, double alpha = 1);
    static QColor rgb(double red, double green, double blue);
    // A stored colour, alpha included.
    static QColor color(const RgbColor &color);
    static QColor withAlpha(QColor color, double alpha);

    static QColor systemBlue();
    static QColor systemPurple();
};
