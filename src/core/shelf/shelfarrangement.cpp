/*
 * Decides which Vantles are shown, in what order and under which headings. arrange() first marks
 * the kept positions, then picks them out of an order prepared by SearchIndex or sorts them by
 * last opening, and finally divides them into groups where the view has sections. Positions refer
 * to `items` throughout, so the index must have been built from that same list.
 */
#include "core/shelf/shelfarrangement.h"

#include "core/shelf/searchindex.h"
#include "core/shelf/shelffilter.h"
#include "core/shelf/shelfoptions.h"
#include "core/support/naturalorder.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Group = ShelfArrangement::Group;

// Walks a prepared order and drops what is not kept, which gives a sorted result without sorting
// again. `kept` is indexed by library position, not by place in `order`.
std::vector<qsizetype> orderedKept(const std::vector<char> &kept,
                                   const std::vector<qsizetype> &order)
{
    std::vector<qsizetype> result;
    for (const qsizetype i : order) {
        if (kept[size_t(i)])
            result.push_back(i);
    }
    return result;
}

// Newest first; never opened counts as the earliest time; at most `limit`.
std::vector<qsizetype> recentOrder(const QList<Vantle> &items, const std::vector<char> &kept,
                                   qint64 limit)
{
    std::vector<qsizetype> ordered;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (kept[size_t(i)])
            ordered.push_back(i);
    }
    // Two items that were never opened compare as equal in both directions and so keep library
    // order.
    std::stable_sort(ordered.begin(), ordered.end(), [&items](qsizetype a, qsizetype b) {
        const auto &x = items[a].lastOpenedAt;
        const auto &y = items[b].lastOpenedAt;
        return x && (!y || *x > *y);
    });
    // A negative limit becomes 0 and gives an empty list; without that, the cast would turn it
    // into a huge size.
    const auto size = static_cast<size_t>(std::max<qint64>(limit, 0));
    if (ordered.size() > size)
        ordered.resize(size);
    return ordered;
}

// One group a distinct tag in natural order, members in the order given
// (name order), then the untagged ones.
QList<Group> tagGroups(const QList<Vantle> &items, const std::vector<qsizetype> &rest)
{
    QStringList tags;
    QSet<QString> seen;
    for (const qsizetype i : rest) {
        for (const QString &tag : items[i].tags) {
            if (!seen.contains(tag)) {
                seen.insert(tag);
                tags.append(tag);
            }
        }
    }
    // Stable, so tags that compare as equal stay in the order they were first met.
    std::stable_sort(tags.begin(), tags.end(), NaturalOrder::less);
    QList<Group> groups;
    QHash<QString, qsizetype> groupOf;
    for (const QString &tag : std::as_const(tags)) {
        // The group's index is taken just before it is appended, so the two stay in step.
        groupOf.insert(tag, groups.size());
        groups.append({tag, {}, u"tag:"_s + tag});
    }
    Group untagged{u"Untagged"_s, {}, u"untagged"_s};
    for (const qsizetype i : rest) {
        const QStringList &itemTags = items[i].tags;
        if (itemTags.isEmpty())
            untagged.items.push_back(i);
        // Guards against a tag repeated on one item: tags a, b, a put it once under a and once
        // under b.
        QSet<qsizetype> placed;
        for (const QString &tag : itemTags) {
            const qsizetype group = groupOf.value(tag);
            if (!placed.contains(group)) {
                placed.insert(group);
                groups[group].items.push_back(i);
            }
        }
    }
    if (!untagged.items.empty())
        groups.append(std::move(untagged));
    return groups;
}

// Sections follow the order of VantleKind::allCases(), and a kind without members gets none.
// Members keep the order of `rest`.
QList<Group> typeGroups(const QList<Vantle> &items, const std::vector<qsizetype> &rest)
{
    QList<Group> groups;
    for (const VantleKind kind : VantleKind::allCases()) {
        Group group{kind.groupLabel(), {}, u"type:"_s + kind.rawValue()};
        std::copy_if(rest.cbegin(), rest.cend(), std::back_inserter(group.items),
                     [&](qsizetype i) { return items[i].kind == kind; });
        if (!group.items.empty())
            groups.append(std::move(group));
    }
    return groups;
}

} // namespace

ShelfArrangement ShelfArrangement::arrange(const QList<Vantle> &items, const SearchIndex &index,
                                           const ShelfFilter &filter, const std::string &query,
                                           const ShelfOptions &options)
{
    const bool recent = filter.kind() == ShelfFilter::Kind::Recent;
    std::vector<char> kept(static_cast<size_t>(items.size()), 0);
    // Filter and query are applied before the recent limit: with 30 matches and a limit of 10, the
    // 10 newest matches remain, not the matches among the 10 newest items.
    for (qsizetype i = 0; i < items.size(); ++i)
        kept[size_t(i)] = filter.admits(items[i]) && index.matches(i, query);

    // Every order is stable, so Vantles that compare equal keep library order.
    std::vector<qsizetype> ordered;
    if (recent) {
        ordered = recentOrder(items, kept, options.recentSize);
    } else if (options.arrangement == ArrangementMode::Alphabetical ||
               options.arrangement == ArrangementMode::Tags) {
        ordered = orderedKept(kept, index.byName());
    } else {
        ordered =
            orderedKept(kept, options.arrangement == ArrangementMode::Type ? index.byType()
                                                                           : index.byManualOrder());
        // The list presentation reads alphabetically whatever the arrangement:
        // sorted by name again, equal names keeping the arrangement's order.
        if (options.presentation == PresentationMode::List)
            std::stable_sort(ordered.begin(), ordered.end(), [&index](qsizetype a, qsizetype b) {
                // Comparing ranks prepared by the index avoids comparing names during the sort.
                return index.nameRank(a) < index.nameRank(b);
            });
    }

    ShelfArrangement result;
    // These views stay without groups, so their order is the whole result.
    if (options.presentation == PresentationMode::List || recent ||
        filter.kind() == ShelfFilter::Kind::Favorites) {
        result.displayed = std::move(ordered);
        return result;
    }

    std::vector<qsizetype> favorites;
    std::vector<qsizetype> rest;
    for (const qsizetype i : ordered) {
        // Favorites are split off only in the view of everything; under a tag or type filter they
        // stay among the rest.
        if (filter.kind() == ShelfFilter::Kind::All && items[i].isFavorite())
            favorites.push_back(i);
        else
            rest.push_back(i);
    }

    QList<Group> &groups = result.groups;
    if (options.arrangement == ArrangementMode::Tags)
        groups = tagGroups(items, rest);
    else if (options.arrangement == ArrangementMode::Type)
        groups = typeGroups(items, rest);
    if (!favorites.empty()) {
        // Manual and alphabetical arrangements make no groups of their own. Once Favorites becomes
        // one, the rest needs an untitled group, or it would be missing from the display order
        // built below.
        if (groups.isEmpty() && !rest.empty())
            groups.append({QString(), rest, std::nullopt});
        groups.prepend({u"Favorites"_s, std::move(favorites), std::nullopt});
    }
    if (groups.isEmpty()) {
        result.displayed = std::move(rest);
    } else {
        // Built from the groups so that both agree: favorites 2 and rest 0, 1 give the order 2, 0,
        // 1. An item under two tags appears twice.
        for (const Group &group : std::as_const(groups))
            result.displayed.insert(result.displayed.end(), group.items.cbegin(),
                                    group.items.cend());
    }
    return result;
}
