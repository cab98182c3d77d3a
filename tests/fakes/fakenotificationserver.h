/*
 * Keeps the summary, body and hints of each notification sent to it; the class info sets the D-Bus
 * interface name callers use.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification server, as far as Dodazev talks to it.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Received {
        QString summary;
        QString body;
        QVariantMap hints;
    };
    QList<Received> received;

public Q_SLOTS:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &hints, int)
    {
        received << Received{summary, body, hints};
        // The count so far serves as the id, so the first is 1, never 0.
        return uint(received.size());
    }
};
