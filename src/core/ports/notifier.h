#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A notification's picture as its pixels: rows of 8-bit RGBA, no padding.
struct NotificationImage {
    int width = 0;
    int height = 0;
    QByteArray rgba;
};

// One notification for the desktop to show.
struct Notification {
    QString identifier; // "vantle-added-<UUID>"
    QString title;
    QString body; // plain text
    // Handed over with the notification: no file is left behind for it.
    std::optional<NotificationImage> image;
};

// Posts notifications. A desktop without a notification service, or one that
// refuses, shows nothing, and that is no error: the notification only
// confirms what has already happened.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void post(const Notification &notification) = 0;
};
