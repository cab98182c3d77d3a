/*
 * Turns an arrow key step into the next selected position. A vertical step with frames compares
 * tile centres across section borders; other steps add dx to the position and stop at both ends.
 */
#include "core/shelf/gridnavigation.h"

#include <algorithm>
#include <cmath>

std::optional<qsizetype> GridNavigation::move(std::optional<qsizetype> current, qsizetype count,
                                              int dx, int dy, const QList<QList<QRectF>> *frames)
{
    if (count == 0)
        return std::nullopt;
    if (!current)
        return dy < 0 ? count - 1 : 0;
    if (dy != 0 && frames) {
        QList<QRectF> flat;
        for (const QList<QRectF> &section : *frames)
            flat += section;
        if (*current >= flat.size())
            return current;
        const QPointF from = flat[*current].center();
        std::optional<qsizetype> best;
        for (qsizetype i = 0; i < flat.size() && i < count; ++i) {
            const QPointF to = flat[i].center();
            // The margin of 1 keeps the current row out: going down from y 50, a centre at 50.5 is
            // skipped and one at 150 kept.
            const bool candidate = dy < 0 ? to.y() < from.y() - 1 : to.y() > from.y() + 1;
            if (!candidate)
                continue;
            if (!best) {
                best = i;
                continue;
            }
            const QPointF at = flat[*best].center();
            const double vertical = std::abs(to.y() - from.y());
            const double bestVertical = std::abs(at.y() - from.y());
            if (vertical < bestVertical - 1 ||
                (std::abs(vertical - bestVertical) <= 1 &&
                 std::abs(to.x() - from.x()) < std::abs(at.x() - from.x())))
                best = i;
        }
        return best ? best : current;
    }
    // The early return for no tiles matters here: std::clamp needs an upper bound that is not
    // below 0.
    return std::clamp<qsizetype>(*current + dx, 0, count - 1);
}
