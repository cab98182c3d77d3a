/*
 * Tells whether a tray watcher holds its name on the session bus; without a working connection the
 * answer is no.
 */
#include "platform/linux/statusnotifierhost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace StatusNotifierHost {

bool isPresent()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

} // namespace StatusNotifierHost
