#pragma once

#include "core/ports/hotkeysystem.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QStringList>

// Hot keys on KDE Plasma (Wayland or X11): each registration is an action of
// the component "com.morvane.Dodazev" in the desktop's shortcut service,
// org.kde.kglobalaccel, with the combination set outright (the desktop's
// own record of an earlier choice is not loaded over it). A combination
// another component holds is refused; presses arrive as the component's
// globalShortcutPressed signal and reach the handler from the event loop.
// The actions are named by identifier, so System Settings lists them under
// Dodazev and a user's change there is kept until Dodazev sets the key again.
class KGlobalAccelHotKeySystem : public QObject, public HotKeySystem {
    Q_OBJECT

public:
    static QString serviceName() { return QStringLiteral("org.kde.kglobalaccel"); }
    static QString componentName() { return QStringLiteral("com.morvane.Dodazev"); }

    // Whether this is a Plasma session whose service runs on the bus (on
    // Wayland, inside the compositor from its start).
    static bool isOffered(const QDBusConnection &bus);

    explicit KGlobalAccelHotKeySystem(QDBusConnection bus = QDBusConnection::sessionBus(),
                                      QObject *parent = nullptr);
    ~KGlobalAccelHotKeySystem() override;

    // The action's unique name for an identifier.
    static QString actionName(quint32 id);

    // Refused (serverError 10, as X11's BadAccess) when another component
    // holds the combination or the service does not answer; NoSuchKey for a
    // key code without a Qt key.
    Registration registerHotKey(quint32 signature, quint32 id, quint32 keyCode,
                                quint32 modifiers) override;
    void unregisterHotKey(quint32 id) override;
    void setHandler(Handler handler) override { m_handler = std::move(handler); }

private Q_SLOTS:
    void pressed(const QString &component, const QString &action, qlonglong timestamp);

private:
    struct Held {
        quint32 signature;
        int combination;
    };
    QStringList actionId(quint32 id) const;
    void listen();

    QDBusConnection m_bus;
    QHash<quint32, Held> m_held;
    Handler m_handler;
    bool m_listening = false;
};
