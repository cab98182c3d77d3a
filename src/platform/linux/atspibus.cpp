/*
 * Asks the session bus about the accessibility bus: whether it is switched on, switching it on,
 * and its address. The three functions share one blocking call to a fixed service and object, and
 * keep no state between calls.
 */
#include "platform/linux/atspibus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace AtspiBus {

namespace {

const QString statusInterface = u"org.a11y.Status"_s;

// An error or a time-out comes back as a message of another type, so callers check the type before
// they read the arguments.
QDBusMessage call(const QString &interface, const QString &method, const QList<QVariant> &arguments,
                  std::chrono::milliseconds timeout)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, int(timeout.count()));
}

} // namespace

bool isEnabled(std::chrono::milliseconds timeout)
{
    const QDBusMessage reply = call(u"org.freedesktop.DBus.Properties"_s, u"Get"_s,
                                    {statusInterface, u"IsEnabled"_s}, timeout);
    // Get wraps the property in a D-Bus variant, which has to be unwrapped before toBool; a failed
    // call reads as off.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

void enable(std::chrono::milliseconds timeout)
{
    // Set expects a variant as its third argument, and a bare bool would be sent with the wrong
    // signature. The reply is dropped, so a caller that needs the outcome must ask isEnabled.
    call(u"org.freedesktop.DBus.Properties"_s, u"Set"_s,
         {statusInterface, u"IsEnabled"_s, QVariant::fromValue(QDBusVariant(true))}, timeout);
}

std::optional<QString> address(std::chrono::milliseconds timeout)
{
    const QDBusMessage reply = call(u"org.a11y.Bus"_s, u"GetAddress"_s, {}, timeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().toString();
}

} // namespace AtspiBus
