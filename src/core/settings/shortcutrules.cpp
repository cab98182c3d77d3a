/*
 * Checks a recorded combination against those already assigned, then against the system. Both
 * entry points compare it with the application rows and the Vantles, leaving out the holder being
 * edited, and then share validate for the help combination and the availability probe. The first
 * conflict ends the check, so the probe runs only for a combination that nothing here holds. An
 * empty result means accepted.
 */
#include "core/settings/shortcutrules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool heldByVantle(const KeyboardShortcut &candidate, const QList<Vantle> &items,
                  const std::optional<QUuid> &except)
{
    return std::any_of(items.cbegin(), items.cend(), [&](const Vantle &vantle) {
        // With `except` empty, no id equals it and every Vantle is compared. A Vantle without a
        // shortcut is compared as the disabled one.
        return vantle.id != except &&
               candidate.conflicts(vantle.shortcut.value_or(KeyboardShortcut::disabled()));
    });
}

} // namespace

std::optional<ShortcutRefusal> ShortcutRules::forApplication(const KeyboardShortcut &candidate,
                                                             qsizetype row,
                                                             const QList<KeyboardShortcut> &rows,
                                                             const QList<Vantle> &items,
                                                             const Availability &available)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Editing row 1 of four compares rows 0, 2 and 3, so recording a row's present combination
        // again is not refused on its own account.
        if (i != row && candidate.conflicts(rows[i]))
            return ShortcutRefusal::AlreadyAssigned;
    }
    if (heldByVantle(candidate, items, std::nullopt))
        return ShortcutRefusal::AlreadyAssigned;
    return validate(candidate, available);
}

std::optional<ShortcutRefusal> ShortcutRules::forVantle(const KeyboardShortcut &candidate,
                                                        const QUuid &id,
                                                        const QList<KeyboardShortcut> &rows,
                                                        const QList<Vantle> &items,
                                                        const Availability &available)
{
    const bool heldByRow = std::any_of(rows.cbegin(), rows.cend(), [&](const auto &shortcut) {
        return candidate.conflicts(shortcut);
    });
    // Passing `id` leaves this Vantle's stored shortcut out of the comparison; the application
    // rows have no such exception.
    if (heldByRow || heldByVantle(candidate, items, id))
        return ShortcutRefusal::AlreadyAssigned;
    return validate(candidate, available);
}

std::optional<ShortcutRefusal> ShortcutRules::validate(const KeyboardShortcut &candidate,
                                                       const Availability &available)
{
    if (candidate.conflicts(KeyboardShortcut::help()))
        return ShortcutRefusal::AlreadyAssigned;
    // An empty std::function must be tested first, since calling it would throw
    // std::bad_function_call.
    if (!available || available(candidate))
        return std::nullopt;
    return ShortcutRefusal::Unavailable;
}

QString ShortcutRules::message()
{
    return u"Shortcut unavailable"_s;
}

QString ShortcutRules::informativeText(ShortcutRefusal refusal)
{
    switch (refusal) {
    case ShortcutRefusal::AlreadyAssigned:
        return u"That shortcut is already assigned in Dodazev. Remove the existing assignment or "
               u"choose another combination."_s;
    // Leaves the switch for the text below, which also serves as the return for any value outside
    // the enumerators.
    case ShortcutRefusal::Unavailable: break;
    }
    return u"That shortcut is unavailable. It may be reserved by the desktop or another app. "
           u"Choose another combination."_s;
}
