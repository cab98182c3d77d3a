/*
 * Builds the context menu as plain data and works out the changes its toggles make. entries()
 * settles the tag submenu first, then puts the rest of the menu together around it. toggledTag()
 * and toggledFavorite() take the Vantle by value and return the altered copy, so the library stays
 * as it was until the caller stores the result.
 */
#include "core/shelf/vantlemenu.h"

#include "core/support/naturalorder.h"
#include "core/support/textunits.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A menu as wide as a long tag would cover the screen.
constexpr qsizetype menuTitleLength = 60;

} // namespace

QStringList VantleMenu::allTags(const QList<Vantle> &library)
{
    QSet<QString> distinct;
    for (const Vantle &item : library) {
        for (const QString &tag : item.tags)
            distinct.insert(tag);
    }
    QStringList tags(distinct.cbegin(), distinct.cend());
    std::sort(tags.begin(), tags.end(), NaturalOrder::lessThenExact);
    return tags;
}

QList<VantleMenu::Entry> VantleMenu::entries(const Vantle &vantle, const QList<Vantle> &library,
                                             bool hasLocalDestination, qsizetype mostTags)
{
    // The number of keys decides whether every tag fits in the menu; the counts rank the tags when
    // they don't.
    QHash<QString, qsizetype> uses;
    for (const Vantle &item : library) {
        for (const QString &tag : item.tags)
            ++uses[tag];
    }
    const bool all = uses.size() <= mostTags;
    QStringList tags;
    if (all) {
        tags = uses.keys();
    } else {
        // The Vantle's own first, then the most used others: a screenful.
        QSet<QString> chosen;
        // Own tags past the limit are left out, in the order the Vantle holds them.
        for (const QString &tag : vantle.tags) {
            if (chosen.size() < mostTags)
                chosen.insert(tag);
        }
        // These point at the keys inside uses, which must stay unchanged until the chosen ones are
        // copied out below.
        std::vector<std::pair<qsizetype, const QString *>> others;
        others.reserve(size_t(uses.size()));
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            if (!chosen.contains(it.key()))
                others.emplace_back(it.value(), &it.key());
        }
        // With 100 tags in the library, a limit of 40 and 3 of them the Vantle's own, others holds
        // 97 and 37 of those are added.
        const auto more =
            std::min(others.size(), size_t(std::max<qsizetype>(mostTags - chosen.size(), 0)));
        // Only the part that is shown needs sorting. Equal counts go by the text, so the choice
        // does not hang on the hash order, which can differ between runs.
        std::partial_sort(others.begin(), others.begin() + qsizetype(more), others.end(),
                          [](const auto &a, const auto &b) {
                              return a.first != b.first ? a.first > b.first : *a.second < *b.second;
                          });
        for (size_t i = 0; i < more; ++i)
            chosen.insert(*others[i].second);
        tags = QStringList(chosen.cbegin(), chosen.cend());
    }
    // Both branches deliver the tags in hash order. Usage decides which tags appear, not where
    // they stand.
    std::sort(tags.begin(), tags.end(), NaturalOrder::lessThenExact);
    QList<Entry> tagItems;
    // The title may be shortened, so two long tags can look alike in the menu; the tag field keeps
    // the whole text to act on.
    for (const QString &tag : std::as_const(tags))
        tagItems.append({.action = Action::ToggleTag,
                         .title = TextUnits::boundedPrefix(tag, menuTitleLength),
                         .tag = tag,
                         .checkable = true,
                         .checked = vantle.tags.contains(tag)});
    if (tagItems.isEmpty())
        tagItems.append({.action = Action::None, .title = u"No existing tags"_s, .enabled = false});
    if (!all) {
        tagItems.append({.action = Action::Separator});
        tagItems.append({.action = Action::OtherTag, .title = u"Other Tag…"_s});
    }

    QList<Entry> entries{
        {.action = Action::Open, .title = u"Open"_s},
        {.action = Action::OpenKeepVisible, .title = u"Open and Keep Visible"_s},
        {.action = Action::Separator},
        {.action = Action::Edit, .title = u"Edit Vantle…"_s},
        {.action = Action::ChangeIcon, .title = u"Change Icon…"_s},
        {.action = Action::ToggleFavorite,
         .title = vantle.isFavorite() ? u"Remove from Favorites"_s : u"Add to Favorites"_s},
        {.action = Action::Tags, .title = u"Tags"_s, .submenu = tagItems},
    };
    if (hasLocalDestination) {
        entries.append({.action = Action::Reveal, .title = u"Reveal in File Manager"_s});
        entries.append({.action = Action::Locate, .title = u"Set Location on This Computer…"_s});
    }
    entries.append({.action = Action::Separator});
    entries.append({.action = Action::Delete, .title = u"Delete Vantle"_s});
    return entries;
}

Vantle VantleMenu::toggledTag(Vantle vantle, const QString &tag)
{
    // Tags compare exactly: "Work" and "work" are two different tags here.
    if (vantle.tags.contains(tag))
        vantle.tags.removeAll(tag);
    else
        vantle.tags.append(tag);
    return vantle;
}

Vantle VantleMenu::toggledFavorite(Vantle vantle)
{
    vantle.favorite = !vantle.isFavorite();
    return vantle;
}
