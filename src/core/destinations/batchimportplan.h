#pragma once

#include "core/model/vantle.h"
#include "core/model/vantlecandidate.h"

#include <QList>

#include <functional>
#include <optional>
#include <utility>

// What saving several candidates at once will do: the candidates to add and
// the existing Vantles to update from a candidate. Resolving asks the caller
// about every candidate whose target collides with the library or with an
// earlier candidate of the batch; the plan itself changes nothing.
struct BatchImportPlan {
    enum class Decision { Skip, Add, Update, Cancel };

    // The colliding candidate and the existing Vantle with the same target
    // (none when it collides only with an earlier candidate of the batch).
    using Decide =
        std::function<Decision(const VantleCandidate &candidate, const std::optional<Vantle> &)>;

    QList<VantleCandidate> additions;
    // At most one pair per existing Vantle id, the latest decision last.
    QList<std::pair<Vantle, VantleCandidate>> updates;

    // Targets compare as exact text. Asks `decide` at most once per candidate,
    // in batch order; none when it answered Cancel.
    static std::optional<BatchImportPlan> resolve(const QList<VantleCandidate> &batch,
                                                  const QList<Vantle> &existing,
                                                  const Decide &decide);
};
