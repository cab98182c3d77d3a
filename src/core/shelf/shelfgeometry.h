#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <functional>

class FontMetrics;

// One section of the shelf as the layout sees it.
struct ShelfSection {
    QString title;
    QStringList names;
};

// Where every tile and section header of the shelf goes: a pure computation
// from the sections, the width, the presentation and the density settings.
// Origin top left, y downwards, in points.
struct ShelfGeometry {
    struct Input {
        QList<ShelfSection> sections;
        double width = 600;
        bool compact = false; // the list presentation
        double horizontalDensity = 63;
        double verticalDensity = 63;
        double iconSize = 30;
        bool showType = false;
        // A faster path for callers that know the line counts already: rows
        // ask `lineCount(section, item, textWidth)` instead of wrapping names,
        // and `counts` gives each section's number of items (its names may
        // then be left empty).
        std::function<int(qsizetype section, qsizetype item, double textWidth)> lineCount;
        QList<qsizetype> counts;
    };

    QList<QList<QRectF>> frames;
    QList<QRectF> headers;
    QSizeF size;
    int columns = 1;
    double labelWidth = 0;

    // `font` measures names; `headerFont` measures section titles.
    static ShelfGeometry compute(const Input &input, const FontMetrics &font,
                                 const FontMetrics &headerFont);
};
