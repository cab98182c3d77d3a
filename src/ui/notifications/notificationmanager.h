#pragma once

#include "core/model/vantle.h"
#include "core/support/serialqueue.h"

#include <QImage>
#include <QObject>

class IconSource;
class Notifier;

// Confirms each Vantle added without the editor with a notification: "Vantle
// Added", its name and target, and its icon with a green check. The picture
// is drawn and written on a worker thread; the notification follows it.
class NotificationManager : public QObject {
    Q_OBJECT

public:
    // `folder`: where the pictures are kept ($XDG_CACHE_HOME/com.morvane.Dodazev/Notifications);
    // none: notifications come without a picture.
    NotificationManager(Notifier &notifier, IconSource &icons, QString folder,
                        QObject *parent = nullptr);

    void notifyAdded(const Vantle &vantle);

    static QString standardFolder();
    // The 160 × 160 picture: the icon with a green check in its lower right corner.
    static QImage badge(const QImage &icon);

private:
    void post(const Vantle &vantle, const std::optional<QString> &imagePath);

    Notifier &m_notifier;
    IconSource &m_icons;
    QString m_folder;
    SerialQueue m_queue{QStringLiteral("Notification pictures")};
};
