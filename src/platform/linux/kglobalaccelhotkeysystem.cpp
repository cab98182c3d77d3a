/*
 * Registers hot keys with KDE's shortcut service through blocking D-Bus calls and passes its press
 * signals to one handler. registerHotKey() announces an action, sets its combination, checks the
 * answer and only then records it in m_held. That table decides which identifiers can be released
 * and which presses are delivered, so it must change together with the service's state. listen()
 * connects the signal once, after a registration has succeeded.
 */
#include "platform/linux/kglobalaccelhotkeysystem.h"

#include "platform/linux/macoskeymap.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

using namespace Qt::StringLiterals;

namespace {

const QString kglobalaccelPath = u"/kglobalaccel"_s;
const QString kglobalaccelInterface = u"org.kde.KGlobalAccel"_s;
const QString componentInterface = u"org.kde.kglobalaccel.Component"_s;
// A call the service does not answer in this time counts as a refusal.
constexpr int callTimeout = 3000;
// setShortcut's flags: set the keys given, and do not load a remembered
// choice over them.
constexpr uint setPresent = 2;
constexpr uint noAutoloading = 4;
// What X11 answers for a combination another client holds.
constexpr int heldElsewhere = 10;

} // namespace

// The variable is a colon-separated list and a whole entry must match: "KDE" or "X:KDE" passes,
// "KDE5" does not.
bool KGlobalAccelHotKeySystem::isOffered(const QDBusConnection &bus)
{
    // A Plasma session: elsewhere a KDE program may have started the
    // stand-alone service, which holds keys through X11, not the compositor.
    if (!qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':').contains(u"KDE"_s))
        return false;
    const QDBusConnectionInterface *interface = bus.isConnected() ? bus.interface() : nullptr;
    if (!interface)
        return false;
    // Running only: a call would start the stand-alone service.
    const QDBusReply<bool> running = interface->isServiceRegistered(serviceName());
    return running.isValid() && running.value();
}

KGlobalAccelHotKeySystem::KGlobalAccelHotKeySystem(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{}

KGlobalAccelHotKeySystem::~KGlobalAccelHotKeySystem()
{
    // A copy of the keys, because unregisterHotKey() removes entries from m_held during the loop.
    const QList<quint32> ids = m_held.keys();
    for (const quint32 id : ids)
        unregisterHotKey(id);
}

QString KGlobalAccelHotKeySystem::actionName(quint32 id)
{
    return u"hotkey-%1"_s.arg(id);
}

QStringList KGlobalAccelHotKeySystem::actionId(quint32 id) const
{
    // The component's and the action's unique and shown names.
    return {componentName(), actionName(id), u"Dodazev"_s, u"Dodazev shortcut %1"_s.arg(id)};
}

// The component is looked up after an action has been registered under it. If the lookup or the
// connection fails, m_listening stays false and the next successful registration tries again.
void KGlobalAccelHotKeySystem::listen()
{
    if (m_listening)
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName(), kglobalaccelPath,
                                                          kglobalaccelInterface, u"getComponent"_s);
    message << componentName();
    const QDBusReply<QDBusObjectPath> path = m_bus.call(message, QDBus::Block, callTimeout);
    if (!path.isValid())
        return;
    m_listening =
        m_bus.connect(serviceName(), path.value().path(), componentInterface,
                      u"globalShortcutPressed"_s, this, SLOT(pressed(QString, QString, qlonglong)));
}

HotKeySystem::Registration KGlobalAccelHotKeySystem::registerHotKey(quint32 signature, quint32 id,
                                                                    quint32 keyCode,
                                                                    quint32 modifiers)
{
    const std::optional<int> combination = MacOSKeyMap::qtCombination(keyCode, modifiers);
    if (!combination)
        return {Status::NoSuchKey};
    // The program's own duplicates are found here without asking the service. The same identifier
    // is skipped, since it is about to replace its own entry.
    for (auto held = m_held.cbegin(); held != m_held.cend(); ++held) {
        if (held.key() != id && held->combination == *combination)
            return {Status::AlreadyHeld};
    }
    // The earlier registration goes before the new one is tried: if the new one is refused, the
    // identifier holds nothing.
    if (m_held.contains(id))
        unregisterHotKey(id);

    QDBusMessage announce = QDBusMessage::createMethodCall(serviceName(), kglobalaccelPath,
                                                           kglobalaccelInterface, u"doRegister"_s);
    // doRegister only makes the action known; the keys come with setShortcut below.
    announce << actionId(id);
    if (m_bus.call(announce, QDBus::Block, callTimeout).type() != QDBusMessage::ReplyMessage)
        return {Status::Refused, heldElsewhere};

    QDBusMessage set = QDBusMessage::createMethodCall(serviceName(), kglobalaccelPath,
                                                      kglobalaccelInterface, u"setShortcut"_s);
    // The flags combine to 2 | 4 = 6.
    set << actionId(id) << QVariant::fromValue(QList<int>{*combination})
        << uint(setPresent | noAutoloading);
    const QDBusReply<QList<int>> given = m_bus.call(set, QDBus::Block, callTimeout);
    // The service answers with the keys the action now has: none when another
    // component holds the combination.
    if (!given.isValid() || !given.value().contains(*combination)) {
        // Takes back the action announced above, so that a refused combination leaves no active
        // entry without a key. The reply is not looked at, as the result is a refusal either way.
        QDBusMessage forget = QDBusMessage::createMethodCall(
            serviceName(), kglobalaccelPath, kglobalaccelInterface, u"unregister"_s);
        forget << componentName() << actionName(id);
        m_bus.call(forget, QDBus::Block, callTimeout);
        return {Status::Refused, heldElsewhere};
    }
    m_held.insert(id, Held{signature, *combination});
    listen();
    return {Status::Registered};
}

void KGlobalAccelHotKeySystem::unregisterHotKey(quint32 id)
{
    // An unknown or already released identifier ends here without a bus call, so releasing twice
    // does no harm.
    if (!m_held.remove(id))
        return;
    QDBusMessage forget = QDBusMessage::createMethodCall(serviceName(), kglobalaccelPath,
                                                         kglobalaccelInterface, u"unregister"_s);
    forget << componentName() << actionName(id);
    m_bus.call(forget, QDBus::Block, callTimeout);
}

// The signal carries names, not numbers, so the identifier is found by building each held action's
// name: "hotkey-7" leads to identifier 7 and its signature. A press that arrives after its release
// matches nothing and is dropped.
void KGlobalAccelHotKeySystem::pressed(const QString &component, const QString &action, qlonglong)
{
    if (component != componentName() || !m_handler)
        return;
    for (auto held = m_held.cbegin(); held != m_held.cend(); ++held) {
        if (actionName(held.key()) == action) {
            // The loop ends right after the handler, which may register or release keys and so
            // invalidate the iterator.
            m_handler(held->signature, held.key());
            return;
        }
    }
}
