#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QVariant>

#include <chrono>
#include <optional>

// One look at the accessibility bus: every call made through it waits at most
// the per-call time, and none starts once the look's budget is spent. An
// application that lets a call time out is taken to hang, and nothing more is
// asked of it, so a hung browser costs one call's time and no more.
class AtspiSession {
public:
    struct Limits {
        std::chrono::milliseconds call{800};
        std::chrono::milliseconds budget{3000};
    };

    AtspiSession(QDBusConnection bus, Limits limits);

    // The reply's one value when the reply has the D-Bus signature asked
    // for; none on an error, a reply of another shape (the application is
    // not trusted to send what it should), a time-out or a spent budget.
    std::optional<QVariant> call(const QString &service, const QString &path,
                                 const QString &interface, const QString &method,
                                 QLatin1StringView signature,
                                 const QList<QVariant> &arguments = {});
    // A property of org.freedesktop.DBus.Properties.
    std::optional<QVariant> property(const QString &service, const QString &path,
                                     const QString &interface, const QString &name);

    bool gaveUp() const { return m_gaveUp; }

private:
    QDBusConnection m_bus;
    std::chrono::milliseconds m_callLimit;
    QDeadlineTimer m_deadline;
    bool m_gaveUp = false;
};
