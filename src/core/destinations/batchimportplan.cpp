/*
 * Sorts a batch of candidates into additions and updates by looking up each target among the
 * existing Vantles and the additions so far, leaving collisions to the callback.
 */
#include "core/destinations/batchimportplan.h"

#include <QHash>
#include <QSet>

#include <algorithm>

std::optional<BatchImportPlan> BatchImportPlan::resolve(const QList<VantleCandidate> &batch,
                                                        const QList<Vantle> &existing,
                                                        const Decide &decide)
{
    // The first Vantle of each target, found without scanning the library
    // once per candidate.
    QHash<QString, qsizetype> firstWithTarget;
    // Walks backwards because insert() replaces: with the same target at 0 and 3, index 0 is
    // written last and stays.
    for (qsizetype i = existing.size() - 1; i >= 0; --i)
        firstWithTarget.insert(existing[i].target, i);

    BatchImportPlan plan;
    QSet<QString> added;
    for (const VantleCandidate &candidate : batch) {
        const auto found = firstWithTarget.constFind(candidate.target);
        const std::optional<Vantle> match =
            found == firstWithTarget.cend() ? std::nullopt : std::optional(existing[*found]);
        if (!match && !added.contains(candidate.target)) {
            plan.additions.append(candidate);
            added.insert(candidate.target);
            continue;
        }
        switch (decide(candidate, match)) {
        case Decision::Skip: break;
        case Decision::Add:
            plan.additions.append(candidate);
            added.insert(candidate.target);
            break;
        // Without an existing Vantle there is nothing to update, so this answer then acts like
        // Skip.
        case Decision::Update:
            if (match) {
                // Dropping the earlier pair first keeps one per id and puts the newest last.
                plan.updates.removeIf([&](const std::pair<Vantle, VantleCandidate> &update) {
                    return update.first.id == match->id;
                });
                plan.updates.append({*match, candidate});
            }
            break;
        case Decision::Cancel: return std::nullopt;
        }
    }
    return plan;
}
