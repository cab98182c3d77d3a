#include "core/shortcuts/globalhotkeyregistry.h"

#include "core/ports/hotkeysystem.h"
#include "core/ports/systemlog.h"
#include "core/shortcuts/shortcutrecordingstate.h"

#include <QList>
#include <QMetaType>

using namespace Qt::StringLiterals;

GlobalHotKeyRegistry::GlobalHotKeyRegistry(HotKeySystem &system, SystemLog &log, QObject *parent)
    : QObject(parent)
    , m_system(system)
    , m_log(log)
{
    connect(&ShortcutRecordingState::instance(), &ShortcutRecordingState::notified, this,
            [this](const QVariant &object) {
                // Anything but a boolean object (none at all included) reads as false.
                setSuspended(object.metaType() == QMetaType::fromType<bool>() && object.toBool());
            });
    m_system.setHandler(
        [this](quint32 eventSignature, quint32 id) { return handleHotKey(eventSignature, id); });
}

GlobalHotKeyRegistry::~GlobalHotKeyRegistry()
{
    disconnect(&ShortcutRecordingState::instance(), nullptr, this, nullptr);
    for (const quint32 id : std::as_const(m_references))
        m_system.unregisterHotKey(id);
    m_system.setHandler({});
}

bool GlobalHotKeyRegistry::registerShortcut(quint32 id, const KeyboardShortcut &shortcut,
                                            Action action)
{
    if (m_references.remove(id))
        m_system.unregisterHotKey(id);
    m_actions.remove(id);
    m_shortcuts.remove(id);

    if (!shortcut.isEnabled())
        return true;
    // Whatever asked for it (a file from another computer included), a
    // combination without Ctrl, Alt or Super would take the key from every
    // program on the desktop.
    if (!shortcut.isGlobalSafe()) {
        m_log.write(u"Dodazev did not register global shortcut %1: it holds no Ctrl, Alt or "
                    u"Super"_s.arg(shortcut.linuxLabel().left(64)));
        return false;
    }

    if (m_suspended && id != probeId) {
        m_actions.insert(id, std::move(action));
        m_shortcuts.insert(id, shortcut);
        return true;
    }

    const HotKeySystem::Registration registration =
        m_system.registerHotKey(signature, id, shortcut.keyCode, shortcut.modifiers);
    if (!registration.succeeded()) {
        m_log.write(
            u"Dodazev could not register global shortcut %1 (status %2)"_s.arg(shortcut.label)
                .arg(registration.logNumber()));
        return false;
    }
    m_references.insert(id);
    m_actions.insert(id, std::move(action));
    m_shortcuts.insert(id, shortcut);
    return true;
}

void GlobalHotKeyRegistry::unregisterShortcut(quint32 id)
{
    if (m_references.remove(id))
        m_system.unregisterHotKey(id);
    m_actions.remove(id);
    m_shortcuts.remove(id);
}

bool GlobalHotKeyRegistry::isAvailable(const KeyboardShortcut &shortcut)
{
    const bool available = registerShortcut(probeId, shortcut, [] {});
    unregisterShortcut(probeId);
    return available;
}

void GlobalHotKeyRegistry::setSuspended(bool suspended)
{
    if (suspended == m_suspended)
        return;
    m_suspended = suspended;
    if (suspended) {
        for (const quint32 id : std::as_const(m_references))
            m_system.unregisterHotKey(id);
        m_references.clear();
        return;
    }
    // Identifiers in ascending order, so that a contested combination goes to
    // the same identifier every time.
    QList<quint32> ids = m_shortcuts.keys();
    std::sort(ids.begin(), ids.end());
    for (const quint32 id : std::as_const(ids)) {
        if (!m_actions.contains(id))
            continue;
        const KeyboardShortcut shortcut = m_shortcuts.value(id);
        const Action action = m_actions.value(id);
        registerShortcut(id, shortcut, action);
    }
}

bool GlobalHotKeyRegistry::handleHotKey(quint32 eventSignature, quint32 id)
{
    if (eventSignature != signature)
        return false;
    const auto found = m_actions.constFind(id);
    if (found == m_actions.cend())
        return false;
    // Run later on the main thread, never inside the system's event handling;
    // dropped if the registry is gone by then.
    QMetaObject::invokeMethod(
        this, [action = *found] { action(); }, Qt::QueuedConnection);
    return true;
}
