#pragma once

#include "core/model/vantle.h"

#include <QString>

// The view the shelf shows, read from its stored text form (the id of a
// sidebar row: "all", "favorites", "recent", "untagged", "type:<kind>",
// "tag:<path>"). Any other text admits every Vantle and keeps its text.
class ShelfFilter {
public:
    enum class Kind { All, Favorites, Recent, Untagged, Type, Tag, Other };

    ShelfFilter() = default;
    static ShelfFilter fromId(const QString &id);

    // The stored text form, as it was read.
    const QString &id() const { return m_id; }
    Kind kind() const { return m_kind; }

    // The filter test alone; Recent's order and limit belong to the arrangement.
    bool admits(const Vantle &vantle) const;

    friend bool operator==(const ShelfFilter &a, const ShelfFilter &b) { return a.m_id == b.m_id; }

private:
    QString m_id = QStringLiteral("all");
    Kind m_kind = Kind::All;
    // The kind's raw value or the tag path after the prefix.
    QString m_argument;
};
