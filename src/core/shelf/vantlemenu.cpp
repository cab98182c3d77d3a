#include "core/shelf/vantlemenu.h"

#include "core/support/naturalorder.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

QList<VantleMenu::Entry> VantleMenu::entries(const Vantle &vantle, const QList<Vantle> &library,
                                             bool hasLocalDestination)
{
    QSet<QString> distinct;
    for (const Vantle &item : library) {
        for (const QString &tag : item.tags)
            distinct.insert(tag);
    }
    QStringList tags(distinct.cbegin(), distinct.cend());
    std::sort(tags.begin(), tags.end(), NaturalOrder::less);
    QList<Entry> tagItems;
    for (const QString &tag : std::as_const(tags))
        tagItems.append({.action = Action::ToggleTag,
                         .title = tag,
                         .checkable = true,
                         .checked = vantle.tags.contains(tag)});
    if (tagItems.isEmpty())
        tagItems.append({.action = Action::None, .title = u"No existing tags"_s, .enabled = false});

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
