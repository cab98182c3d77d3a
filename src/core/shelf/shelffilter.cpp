/*
 * Parses a stored filter id once into a kind and an argument, so that admits() can test a Vantle
 * without taking the id apart again. The id itself is kept unchanged.
 */
#include "core/shelf/shelffilter.h"

#include "core/model/tagpath.h"

#include <algorithm>

using namespace Qt::StringLiterals;

ShelfFilter ShelfFilter::fromId(const QString &id)
{
    ShelfFilter filter;
    filter.m_id = id;
    if (id == u"all")
        filter.m_kind = Kind::All;
    else if (id == u"favorites")
        filter.m_kind = Kind::Favorites;
    else if (id == u"recent")
        filter.m_kind = Kind::Recent;
    else if (id == u"untagged")
        filter.m_kind = Kind::Untagged;
    else if (id.startsWith(u"type:")) {
        // Cuts off the five characters of the prefix: "type:web" leaves "web".
        filter.m_kind = Kind::Type;
        filter.m_argument = id.sliced(5);
    } else if (id.startsWith(u"tag:")) {
        filter.m_kind = Kind::Tag;
        filter.m_argument = id.sliced(4);
    } else {
        // An unknown or empty id is accepted too, and admits everything.
        filter.m_kind = Kind::Other;
    }
    return filter;
}

bool ShelfFilter::admits(const Vantle &vantle) const
{
    switch (m_kind) {
    case Kind::Favorites: return vantle.isFavorite();
    case Kind::Untagged: return vantle.tags.isEmpty();
    // A kind this program does not know admits nothing.
    case Kind::Type: return m_argument == vantle.kind.rawValue();
    case Kind::Tag:
        // One tag under the chosen one is enough.
        return std::any_of(vantle.tags.cbegin(), vantle.tags.cend(), [this](const QString &tag) {
            return TagPath::isUnder(tag, m_argument);
        });
    case Kind::All:
    // Recent lets everything through here; ShelfArrangement does the ordering and the limit.
    case Kind::Recent:
    case Kind::Other: return true;
    }
    return true;
}
