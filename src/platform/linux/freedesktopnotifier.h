#pragma once

#include "core/ports/notifier.h"

#include <QObject>

// Notifications through the desktop's notification server
// (org.freedesktop.Notifications on the session bus). Calls never wait for
// the server.
class FreedesktopNotifier : public QObject, public Notifier {
    Q_OBJECT

public:
    explicit FreedesktopNotifier(QObject *parent = nullptr);

    void post(const Notification &notification) override;

Q_SIGNALS:
    // The server's answer to a post: its notification id, or none when
    // nothing was shown (no server, or it refused).
    void answered(const QString &identifier, std::optional<quint32> serverID);
};
