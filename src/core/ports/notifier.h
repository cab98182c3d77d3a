#pragma once

#include <QString>

#include <optional>

// One notification for the desktop to show.
struct Notification {
    QString identifier; // "vantle-added-<UUID>"
    QString title;
    QString body; // plain text
    std::optional<QString> imagePath;
};

// Posts notifications. A desktop without a notification service, or one that
// refuses, shows nothing, and that is no error: the notification only
// confirms what has already happened.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void post(const Notification &notification) = 0;
};
