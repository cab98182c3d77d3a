/*
 * Registers the global hot keys and turns their presses into signals. The application's shortcuts
 * come from the preferences through a fixed table, the Vantles' from the store, and both pass
 * admit() on their way to the registry. What was last bound is remembered in m_boundApplication
 * and m_boundFrom, so a call that finds nothing changed leaves the registry alone; rebindAll()
 * gets past that memory. A Vantle that is refused or whose combination is held ends up in the
 * unavailable set.
 */
#include "app/shortcutbinder.h"

#include "core/shortcuts/globalhotkeyregistry.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/textunits.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The application's shortcuts, in the order they are registered.
struct ApplicationShortcut {
    quint32 id;
    const ShortcutSetting &setting;
    void (ShortcutBinder::*pressed)();
    QStringView name;
};

// `n` must lie between 0 and applicationShortcutCount - 1: the table is indexed without a check.
const ApplicationShortcut &applicationShortcut(qsizetype n)
{
    static const ApplicationShortcut table[] = {
        {GlobalHotKeyRegistry::showShelfId, PreferenceKeys::showShortcut,
         &ShortcutBinder::showShelfPressed, u"Show Dodazev"},
        {GlobalHotKeyRegistry::addId, PreferenceKeys::addShortcut, &ShortcutBinder::addPressed,
         u"Add Vantle"},
        {GlobalHotKeyRegistry::pasteId, PreferenceKeys::pasteShortcut,
         &ShortcutBinder::pastePressed, u"Paste Vantle from Clipboard"},
        {GlobalHotKeyRegistry::favoriteId, PreferenceKeys::favoriteShortcut,
         &ShortcutBinder::favoritePressed, u"Favorite to Dodazev"},
    };
    return table[n];
}
// Must equal the number of rows above; it also sizes m_boundApplication.
constexpr qsizetype applicationShortcutCount = 4;

} // namespace

// The entries of m_boundApplication start out empty, and an empty optional equals no shortcut, so
// the first bind treats each one as changed.
ShortcutBinder::ShortcutBinder(GlobalHotKeyRegistry &registry, const Preferences &preferences,
                               const LibraryStore &store, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_preferences(preferences)
    , m_store(store)
    , m_boundApplication(applicationShortcutCount)
{}

QList<KeyboardShortcut> ShortcutBinder::applicationShortcuts() const
{
    QList<KeyboardShortcut> shortcuts;
    for (qsizetype n = 0; n < applicationShortcutCount; ++n)
        shortcuts << m_preferences.value(applicationShortcut(n).setting);
    return shortcuts;
}

bool ShortcutBinder::admit(const KeyboardShortcut &shortcut, const QString &what,
                           QStringList &ignored)
{
    // A disabled shortcut passes too: there is nothing to warn about, and the caller decides what
    // to do with it.
    if (!shortcut.isEnabled() || shortcut.isGlobalSafe())
        return true;
    const QString description =
        u"%1 (%2)"_s.arg(TextUnits::boundedPrefix(shortcut.linuxLabel(), 40), what);
    // The set is kept for the binder's lifetime, so binding again doesn't repeat the message,
    // while a new combination or name makes a new description and is told.
    if (!m_toldIgnored.contains(description)) {
        m_toldIgnored.insert(description);
        ignored << description;
    }
    return false;
}

void ShortcutBinder::bindApplicationShortcuts()
{
    // The callbacks stay with the registry, which this object doesn't own, so they hold a guarded
    // pointer and do nothing once the binder is gone.
    const QPointer<ShortcutBinder> weak(this);
    const QList<KeyboardShortcut> shortcuts = applicationShortcuts();
    QStringList ignored;
    for (qsizetype n = 0; n < applicationShortcutCount; ++n) {
        if (m_boundApplication[n] == shortcuts[n])
            continue;
        m_boundApplication[n] = shortcuts[n];
        const ApplicationShortcut &entry = applicationShortcut(n);
        if (!admit(shortcuts[n], entry.name.toString(), ignored)) {
            // The id may still carry the previous, admissible combination, which would go on
            // firing.
            m_registry.unregisterShortcut(entry.id);
            continue;
        }
        m_registry.registerShortcut(entry.id, shortcuts[n], [weak, pressed = entry.pressed] {
            if (weak)
                Q_EMIT(weak.data()->*pressed)();
        });
    }
    if (!ignored.isEmpty())
        Q_EMIT shortcutsIgnored(ignored);
}

void ShortcutBinder::bindVantleShortcuts(bool always)
{
    // Combinations a Vantle may not use. It grows with each one bound below, so of two Vantles
    // with the same combination the earlier in the store gets it and the later becomes
    // unavailable.
    QList<KeyboardShortcut> taken = applicationShortcuts();
    taken << KeyboardShortcut::help();
    QList<VantleBinding> wanted;
    const QList<Vantle> &items = m_store.items();
    for (qsizetype n = 0; n < items.size(); ++n) {
        if (items[n].shortcut && items[n].shortcut->isEnabled())
            wanted << VantleBinding{n, items[n].id, *items[n].shortcut};
    }
    // The positions are part of the comparison because the hot-key ids are made from them: moving
    // a Vantle in the list binds again even if no shortcut changed.
    auto from = std::make_pair(taken, wanted);
    if (!always && m_boundFrom == from)
        return;
    m_boundFrom = std::move(from);

    // The old ids go first, since the same position, and so the same id, may now belong to another
    // Vantle.
    for (const quint32 id : std::as_const(m_vantleHotKeyIDs))
        m_registry.unregisterShortcut(id);
    m_vantleHotKeyIDs.clear();
    QSet<QUuid> unavailable;
    QStringList ignored;
    const QPointer<ShortcutBinder> weak(this);
    for (const VantleBinding &binding : std::as_const(wanted)) {
        if (!admit(binding.shortcut,
                   u"“%1”"_s.arg(TextUnits::boundedPrefix(items[binding.position].name, 60)),
                   ignored)) {
            unavailable.insert(binding.id);
            continue;
        }
        const bool conflicting =
            std::any_of(taken.cbegin(), taken.cend(), [&](const KeyboardShortcut &other) {
                return other.conflicts(binding.shortcut);
            });
        if (conflicting) {
            unavailable.insert(binding.id);
            continue;
        }
        // The Vantle at position 3 gets firstVantleId + 3. The callback carries the UUID instead,
        // which doesn't depend on the position.
        const quint32 id = GlobalHotKeyRegistry::firstVantleId + quint32(binding.position);
        const bool accepted =
            m_registry.registerShortcut(id, binding.shortcut, [weak, target = binding.id] {
                if (weak)
                    Q_EMIT weak->vantlePressed(target);
            });
        if (accepted) {
            m_vantleHotKeyIDs << id;
            taken << binding.shortcut;
        } else {
            unavailable.insert(binding.id);
        }
    }
    // Stored before the signal, so a slot that asks unavailable() sees the new set.
    m_unavailable = unavailable;
    Q_EMIT unavailableChanged(unavailable);
    if (!ignored.isEmpty())
        Q_EMIT shortcutsIgnored(ignored);
}

void ShortcutBinder::rebindAll()
{
    // Emptied first, or bindApplicationShortcuts() would find the combinations unchanged and skip
    // them.
    for (std::optional<KeyboardShortcut> &bound : m_boundApplication)
        bound.reset();
    bindApplicationShortcuts();
    bindVantleShortcuts(true);
}
