#pragma once

#include "core/model/vantle.h"
#include "core/shortcuts/keyboardshortcut.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// Why a recorded combination cannot be used.
enum class ShortcutRefusal {
    AlreadyAssigned, // another action, another Vantle, or the fixed help combination
    Unavailable,     // the system or another program will not give it to us
};

// Which combinations the settings window accepts for the application's four
// shortcuts and for each Vantle's: never one that Dodazev already uses.
class ShortcutRules {
public:
    using Availability = std::function<bool(const KeyboardShortcut &)>;

    // For application shortcut `row` of `rows` (its own current combination is
    // not compared). No `available` probe accepts what nothing else holds.
    static std::optional<ShortcutRefusal> forApplication(const KeyboardShortcut &candidate,
                                                         qsizetype row,
                                                         const QList<KeyboardShortcut> &rows,
                                                         const QList<Vantle> &items,
                                                         const Availability &available);
    // For the Vantle `id`.
    static std::optional<ShortcutRefusal> forVantle(const KeyboardShortcut &candidate,
                                                    const QUuid &id,
                                                    const QList<KeyboardShortcut> &rows,
                                                    const QList<Vantle> &items,
                                                    const Availability &available);

    // The alert's message and informative text for a refusal.
    static QString message();
    static QString informativeText(ShortcutRefusal refusal);

private:
    static std::optional<ShortcutRefusal> validate(const KeyboardShortcut &candidate,
                                                   const Availability &available);
};
