#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QTest>

// Keys pressed through mutter's own remote-desktop interface: the shell
// reads them as its seat's keyboard. One session for the whole test: the
// first keys of a new session can come before the shell has its keyboard.
class RemoteKeyboard {
public:
    ~RemoteKeyboard()
    {
        if (!m_session.isEmpty())
            call(QStringLiteral("Stop"));
    }

    bool start()
    {
        const QDBusReply<QDBusObjectPath> session = bus().call(QDBusMessage::createMethodCall(
            service(), QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), service(),
            QStringLiteral("CreateSession")));
        if (!session.isValid())
            return false;
        m_session = session.value().path();
        return call(QStringLiteral("Start"));
    }

    static constexpr quint32 control = 0xffe3;
    static constexpr quint32 alt = 0xffe9;
    static constexpr quint32 escape = 0xff1b;
    static constexpr quint32 enter = 0xff0d;

    // Every key that went down comes up again, whatever failed: the session
    // lasts the whole test, and a key left held would change every later one.
    bool press(const QList<quint32> &keysyms) const
    {
        qsizetype down = 0;
        while (!m_session.isEmpty() && down < keysyms.size() &&
               call(QStringLiteral("NotifyKeyboardKeysym"), {keysyms[down], true}))
            ++down;
        const bool allDown = !m_session.isEmpty() && down == keysyms.size();
        bool released = true;
        while (down > 0)
            released =
                call(QStringLiteral("NotifyKeyboardKeysym"), {keysyms[--down], false}) && released;
        return allDown && released;
    }

    // The shell starts in its overview, where no window takes the keyboard;
    // a user leaves it with Escape. Pressed again until the shell says it
    // has closed: the first keys of the session may come too early.
    bool leaveOverview()
    {
        return QTest::qWaitFor(
            [this] {
                if (!overviewActive())
                    return true;
                press({escape});
                return QTest::qWaitFor([this] { return !overviewActive(); }, 2000);
            },
            30000);
    }

private:
    static bool overviewActive()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.gnome.Shell") << QStringLiteral("OverviewActive");
        const QDBusReply<QDBusVariant> reply = bus().call(get);
        return !reply.isValid() || reply.value().variant().toBool();
    }

    static QString service() { return QStringLiteral("org.gnome.Mutter.RemoteDesktop"); }
    static QDBusConnection bus() { return QDBusConnection::sessionBus(); }

    bool call(const QString &method, const QVariantList &arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            service(), m_session, service() + QStringLiteral(".Session"), method);
        message.setArguments(arguments);
        return bus().call(message).type() == QDBusMessage::ReplyMessage;
    }

    QString m_session;
};
