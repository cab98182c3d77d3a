#pragma once

#include "core/model/vantle.h"
#include "core/support/serialqueue.h"

#include <QImage>
#include <QObject>

class IconSource;
class Notifier;

// Confirms Vantles added without the editor with one notification an add:
// "Vantle Added", its name and target, and its icon with a green check; for
// several, "13 Vantles Added" and the first few names. The picture is drawn
// on a worker thread and handed over with the notification, so no file is
// left behind; pictures earlier versions kept in the cache are removed.
class NotificationManager : public QObject {
    Q_OBJECT

public:
    // `oldFolder`: where earlier versions kept the pictures
    // ($XDG_CACHE_HOME/com.morvane.Dodazev/Notifications), emptied now.
    NotificationManager(Notifier &notifier, IconSource &icons, const QString &oldFolder,
                        QObject *parent = nullptr);

    void notifyAdded(const QList<Vantle> &added);

    static QString standardFolder();
    // The 160 × 160 picture: the icon with a green check in its lower right corner.
    static QImage badge(const QImage &icon);

    // The texts of the notification for `added`.
    static std::pair<QString, QString> texts(const QList<Vantle> &added);

private:
    Notifier &m_notifier;
    IconSource &m_icons;
    SerialQueue m_queue{QStringLiteral("Notification pictures")};
};
