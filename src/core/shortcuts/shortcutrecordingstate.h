#pragma once

#include <QObject>
#include <QVariant>

// Whether a shortcut recorder is active. Setting it posts the recording
// notification ("DodazevShortcutRecording") with the new value as its object;
// the hot-key registry listens to suspend itself while the user records.
class ShortcutRecordingState : public QObject {
    Q_OBJECT

public:
    static constexpr auto notificationName = "DodazevShortcutRecording";

    // The one process-wide instance (the notification centre's equivalent).
    static ShortcutRecordingState &instance();

    static bool isActive() { return instance().m_active; }
    static void setActive(bool active);

    // Posts the notification with any object, as a foreign poster could.
    static void post(const QVariant &object) { Q_EMIT instance().notified(object); }

Q_SIGNALS:
    void notified(const QVariant &object);

private:
    ShortcutRecordingState() = default;
    bool m_active = false;
};
