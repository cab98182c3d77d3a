/*
 * Makes blocking D-Bus calls under a shared time budget and checks the shape of each reply. Once a
 * call times out, the connection drops or the budget runs out, the session gives up for good, and
 * later calls return none without touching the bus. Properties go through the same path.
 */
#include "platform/linux/atspisession.h"

#include <QDBusError>
#include <QDBusVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

// The budget starts running here, not at the first call.
AtspiSession::AtspiSession(QDBusConnection bus, Limits limits)
    : m_bus(std::move(bus))
    , m_callLimit(limits.call)
    , m_deadline(limits.budget)
{}

std::optional<QVariant> AtspiSession::call(const QString &service, const QString &path,
                                           const QString &interface, const QString &method,
                                           QLatin1StringView signature,
                                           const QList<QVariant> &arguments)
{
    if (m_gaveUp)
        return std::nullopt;
    const qint64 remaining = m_deadline.remainingTime();
    if (remaining <= 0) {
        m_gaveUp = true;
        return std::nullopt;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // The wait is the shorter of the two limits: with 800 ms per call and 300 ms left, the call
    // gets 300.
    const int timeout = int(std::min<qint64>(m_callLimit.count(), remaining));
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, timeout);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        // A reply of the wrong shape fails this call only; the application did answer, so the
        // session goes on.
        if (reply.signature() != signature || reply.arguments().size() != 1)
            return std::nullopt;
        return reply.arguments().constFirst();
    }
    const QDBusError::ErrorType error = QDBusError(reply).type();
    // Other errors, such as an unknown method, are answers too and do not end the session.
    if (error == QDBusError::NoReply || error == QDBusError::Timeout ||
        error == QDBusError::TimedOut || error == QDBusError::Disconnected)
        m_gaveUp = true;
    return std::nullopt;
}

std::optional<QVariant> AtspiSession::property(const QString &service, const QString &path,
                                               const QString &interface, const QString &name)
{
    const std::optional<QVariant> reply = call(service, path, u"org.freedesktop.DBus.Properties"_s,
                                               u"Get"_s, "v"_L1, {interface, name});
    if (!reply)
        return std::nullopt;
    // The signature "v" was checked, so the value is a variant to unwrap.
    return reply->value<QDBusVariant>().variant();
}
