/*
 * Sends a notification as a D-Bus Notify call and reports the outcome through the answered signal.
 * post does not wait: a watcher owned by the notifier emits the signal when the reply arrives.
 */
#include "platform/linux/freedesktopnotifier.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// The "image-data" hint: (width, height, row stride, alpha, bits per sample,
// channels, pixels), as the specification writes it.
QVariant imageData(const NotificationImage &image)
{
    // The stride of width * 4 means rows of four-byte pixels without padding: 64 pixels take 256
    // bytes.
    QDBusArgument argument;
    argument.beginStructure();
    argument << qint32(image.width) << qint32(image.height) << qint32(image.width * 4) << true
             << qint32(8) << qint32(4) << image.rgba;
    argument.endStructure();
    return QVariant::fromValue(argument);
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QObject *parent)
    : QObject(parent)
{}

void FreedesktopNotifier::post(const Notification &notification)
{
    // The arguments appended below must match Notify in order and type, hence the explicit integer
    // types. A replaced id of 0 asks for a new notification, and a timeout of -1 leaves the
    // duration to the server.
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.Notifications"_s, u"/org/freedesktop/Notifications"_s,
        u"org.freedesktop.Notifications"_s, u"Notify"_s);
    QVariantMap hints{{u"desktop-entry"_s, u"com.morvane.Dodazev"_s},
                      {u"sound-name"_s, u"message-new-instant"_s}};
    if (notification.image)
        hints.insert(u"image-data"_s, imageData(*notification.image));
    // Servers may read the body as markup: names and addresses are shown as
    // they are.
    call << u"Dodazev"_s << quint32(0) << QString() << notification.title
         << notification.body.toHtmlEscaped() << QStringList() << hints << qint32(-1);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Without a bus the signal is emitted before post returns, so a receiver must already be
        // connected.
        Q_EMIT answered(notification.identifier, std::nullopt);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // The identifier is copied into the handler because the notification is a reference that may
    // be gone by then.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, identifier = notification.identifier] {
                const QDBusPendingReply<quint32> reply = *watcher;
                watcher->deleteLater();
                Q_EMIT answered(identifier, reply.isError()
                                                ? std::nullopt
                                                : std::optional<quint32>(reply.value()));
            });
}
