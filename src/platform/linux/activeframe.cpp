/*
 * Narrows the shown frames step by step, by title, then place, then active mark, and answers as
 * soon as one candidate is left. A title or place that matches no frame is passed over instead of
 * emptying the pool. Candidates are kept as indexes, so the answer points into the caller's list.
 */
#include "platform/linux/activeframe.h"

#include <algorithm>

namespace ActiveFrame {

namespace {

using Indexes = QList<qsizetype>;

template <typename Predicate>
Indexes keep(const QList<Frame> &frames, const Indexes &indexes, Predicate predicate)
{
    Indexes kept;
    std::copy_if(indexes.cbegin(), indexes.cend(), std::back_inserter(kept),
                 [&](qsizetype i) { return predicate(frames[i]); });
    return kept;
}

} // namespace

std::optional<qsizetype> choose(const QList<Frame> &frames, const QString &windowTitle,
                                const std::optional<QRect> &windowGeometry)
{
    Indexes shown;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (frames[i].showing)
            shown << i;
    }
    const Indexes titled =
        windowTitle.isEmpty()
            ? Indexes()
            : keep(frames, shown, [&](const Frame &f) { return f.name == windowTitle; });
    if (titled.size() == 1)
        return titled.constFirst();
    Indexes pool = titled.isEmpty() ? shown : titled;
    if (windowGeometry) {
        // A frame without extents does not match here, since the window's place is known.
        const Indexes placed =
            keep(frames, pool, [&](const Frame &f) { return f.extents == windowGeometry; });
        if (placed.size() == 1)
            return placed.constFirst();
        if (!placed.isEmpty())
            pool = placed;
    }
    const Indexes active = keep(frames, pool, [](const Frame &f) { return f.active; });
    if (active.size() == 1)
        return active.constFirst();
    // Reached when no candidate, or more than one, is marked active: a sole candidate needs no
    // mark.
    if (pool.size() == 1)
        return pool.constFirst();
    return std::nullopt;
}

} // namespace ActiveFrame
