/*
 * Builds one list of bindings in which no two combinations collide. The application's shortcuts
 * and then the items pass through the same check against a growing record of taken combinations,
 * so order is priority: an earlier entry keeps its combination, and a later one with the same key
 * and modifiers gets no binding.
 */
#include "core/shortcuts/desktopbindings.h"

#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace DesktopBindings {

QList<DesktopBinding> wanted(const QList<KeyboardShortcut> &application, const QList<Vantle> &items)
{
    // The show shortcut toggles, as a held key does.
    static const std::pair<QString, QString> actions[] = {
        {u"toggle"_s, u"Show Dodazev"_s},
        {u"add"_s, u"Add Vantle"_s},
        {u"paste"_s, u"Paste Vantle from Clipboard"_s},
        {u"capture-tab"_s, u"Favorite to Dodazev"_s},
    };
    QList<DesktopBinding> bindings;
    // Starts with the help combination, which is never bound itself but blocks both loops from
    // using it.
    QList<KeyboardShortcut> taken{KeyboardShortcut::help()};
    const auto free = [&taken](const KeyboardShortcut &shortcut) {
        return shortcut.isEnabled() && shortcut.isGlobalSafe() &&
               std::none_of(taken.cbegin(), taken.cend(), [&](const KeyboardShortcut &other) {
                   return other.conflicts(shortcut);
               });
    };
    // Actions are paired by position, so a skipped shortcut shifts nothing: with the second one
    // disabled, the third still gets "paste".
    for (qsizetype n = 0; n < application.size() && n < qsizetype(std::size(actions)); ++n) {
        if (!free(application[n]))
            continue;
        taken << application[n];
        bindings << DesktopBinding{application[n], actions[n].first, QString(), actions[n].second};
    }
    for (const Vantle &item : items) {
        if (!item.shortcut || !free(*item.shortcut))
            continue;
        taken << *item.shortcut;
        bindings << DesktopBinding{*item.shortcut, u"open"_s,
                                   item.id.toString(QUuid::WithoutBraces).toUpper(), item.name};
    }
    return bindings;
}

} // namespace DesktopBindings
