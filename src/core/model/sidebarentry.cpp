/*
 * Builds the rows of the sidebar: fixed lists for views and types, a divider, and one row for each
 * tag path. Tag rows take their title and indent from the levels that TagPath finds.
 */
#include "core/model/sidebarentry.h"

#include "core/model/tagpath.h"
#include "core/support/textunits.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QList<SidebarEntry> SidebarEntry::viewEntries(bool listPresentation)
{
    return {
        {u"all"_s, u"All"_s, listPresentation ? u"list.bullet"_s : u"square.grid.3x3"_s, 0,
         Category::View},
        {u"favorites"_s, u"Favorites"_s, u"star"_s, 0, Category::View},
        {u"recent"_s, u"Recent"_s, u"clock"_s, 0, Category::View},
        {u"untagged"_s, u"Untagged"_s, u"tag"_s, 0, Category::View},
    };
}

QList<SidebarEntry> SidebarEntry::typeEntries()
{
    return {
        {u"type:web"_s, u"Websites"_s, u"globe"_s, 0, Category::Type},
        {u"type:folder"_s, u"Folders"_s, u"folder"_s, 0, Category::Type},
        {u"type:file"_s, u"Files"_s, u"doc"_s, 0, Category::Type},
        {u"type:email"_s, u"Emails"_s, u"envelope"_s, 0, Category::Type},
        {u"type:app"_s, u"App Links"_s, u"app.badge"_s, 0, Category::Type},
    };
}

SidebarEntry SidebarEntry::tagDivider()
{
    return {u"tag-divider"_s, QString(), std::nullopt, 0, Category::Separator};
}

SidebarEntry SidebarEntry::tagEntry(const QString &path)
{
    const QStringList levels = TagPath::levels(path);
    // Past the deepest level, one row holds every remaining level.
    const qsizetype indent = std::min(levels.size(), TagPath::deepestLevel) - 1;
    // "Work/Research" gives indent 1 and the title "Research". With 33 levels the indent stops at
    // 31, and the title joins levels 32 and 33 with "/".
    const QString title = levels.size() > TagPath::deepestLevel
                              ? levels.sliced(indent).join(u'/')
                              : (levels.isEmpty() ? QString() : levels.last());
    // Only the title is shortened; the id keeps the full path, so rows with the same visible title
    // can still be told apart.
    return {u"tag:"_s + path, TextUnits::boundedPrefix(title), std::nullopt, int(indent),
            Category::Tag};
}
