#pragma once

#include "core/model/vantle.h"

#include <QList>
#include <QString>

#include <optional>

// One titled section of the shelf. `colorKey` names the user's colour for it:
// "type:<kind>", "tag:<tag as stored>" or "untagged".
struct VantleGroup {
    QString title;
    QList<Vantle> items;
    std::optional<QString> colorKey;

    // One group a distinct tag (whole texts: the hierarchy does not nest
    // groups), in natural order, each holding the Vantles that carry exactly
    // that tag sorted by name; then "Untagged" for the Vantles without tags.
    static QList<VantleGroup> byTags(const QList<Vantle> &vantles);

    friend bool operator==(const VantleGroup &, const VantleGroup &) = default;
};
