#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QList>
#include <QString>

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

    bool press(const QList<quint32> &keysyms) const
    {
        bool ok = !m_session.isEmpty();
        for (const quint32 keysym : keysyms)
            ok = ok && call(QStringLiteral("NotifyKeyboardKeysym"), {keysym, true});
        for (auto keysym = keysyms.crbegin(); keysym != keysyms.crend(); ++keysym)
            ok = ok && call(QStringLiteral("NotifyKeyboardKeysym"), {*keysym, false});
        return ok;
    }

private:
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
