/*
 * Lays the shelf out from top to bottom: compute() fixes the column count and tile width from the
 * available width, then walks the sections and stacks their rows. Both presentations share this
 * path, but only the grid reserves a column at the left for section titles and lets labels wrap.
 * In the result, frames and headers hold one entry per section, in input order.
 */
#include "core/shelf/shelfgeometry.h"

#include "core/shelf/fontmetrics.h"
#include "core/shelf/vantlelabellayout.h"

#include <algorithm>
#include <cmath>

ShelfGeometry ShelfGeometry::compute(const Input &in, const FontMetrics &font,
                                     const FontMetrics &headerFont)
{
    ShelfGeometry geometry;
    const double H = in.horizontalDensity;
    const double V = in.verticalDensity;
    const double S = in.iconSize;
    const bool list = in.compact;

    const double gap = list ? 8 : 4;
    double minimumTile = 0;
    double labelWidth = 0;
    if (list) {
        minimumTile = std::max(S + 130, 160.0);
    } else {
        minimumTile = std::max(S + 12, 124 - 60 * H / 100);
        double widest = 0;
        for (const ShelfSection &section : in.sections)
            widest = std::max(widest, std::ceil(headerFont.width(section.title)));
        labelWidth = in.sections.isEmpty() || widest == 0 ? 0 : widest + 16;
    }

    // Widened when needed so that one column always fits; the resulting size can therefore be
    // wider than the input.
    const double width = std::max(in.width, 20 + labelWidth + minimumTile);
    const double usable = width - 20;
    // A row of n tiles has n - 1 gaps, so one gap is added before dividing. With the defaults and
    // untitled sections, (580 + 4) / (86.2 + 4) gives 6 columns, and each cell becomes floor((580
    // - 20) / 6) = 93.
    const int columns =
        std::max(1, int(std::floor((usable - labelWidth + gap) / (minimumTile + gap))));
    geometry.columns = columns;
    geometry.labelWidth = labelWidth;
    if (in.sections.isEmpty()) {
        geometry.size = QSizeF(width, 16);
        return geometry;
    }

    const double cell = std::floor((usable - labelWidth - (columns - 1) * gap) / columns);
    const double inset = 9 - 7 * V / 100;
    const double rowGap = list ? 2 : 12 - 10 * V / 100;
    const double typeLine = in.showType ? 15 : 0;
    const double x0 = 10 + labelWidth;
    const double lineHeight = VantleLabelLayout::lineHeight(font);

    const auto lineCount = [&](qsizetype section, qsizetype item) -> qsizetype {
        if (in.lineCount)
            return in.lineCount(section, item, cell - 16);
        const QString &name = in.sections[section].names[item];
        return VantleLabelLayout::lineCount(name, cell - 16, font);
    };

    double y = 8;
    for (qsizetype s = 0; s < in.sections.size(); ++s) {
        // When counts is given it needs an entry for each section. In the grid, empty names then
        // also require lineCount, because the names are indexed without it.
        const qsizetype count = in.counts.isEmpty() ? in.sections[s].names.size() : in.counts[s];
        const double top = y;
        QList<QRectF> frames;
        frames.reserve(count);
        for (qsizetype start = 0; start < count; start += columns) {
            const qsizetype end = std::min<qsizetype>(start + columns, count);
            double rowHeight = 0;
            if (list) {
                rowHeight = std::max(lineHeight + 6, S + 6);
            } else {
                qsizetype lines = 1;
                for (qsizetype i = start; i < end; ++i)
                    lines = std::max(lines, lineCount(s, i));
                rowHeight = lineHeight * double(lines) + 2 * inset + S + 4 + typeLine;
            }
            rowHeight = std::ceil(rowHeight);
            for (qsizetype i = start; i < end; ++i)
                frames.append(QRectF(x0 + double(i - start) * (cell + gap), y, cell, rowHeight));
            y += rowHeight + rowGap;
        }
        // The gap after the last row is not part of the section; an empty section would come out
        // negative and is held at zero.
        geometry.headers.append(QRectF(6, top, usable + 8, std::max(y - top - rowGap, 0.0)));
        geometry.frames.append(frames);
        if (!list && count > 0)
            y += 12 - 10 * V / 100;
    }
    geometry.size = QSizeF(width, std::max(y + 8, 1.0));
    return geometry;
}
