#pragma once

#include "core/shortcuts/keyboardshortcut.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>

class HotKeySystem;
class SystemLog;

// Makes shortcuts work while another application is in front: registers them
// with the system's hot keys under numeric identifiers and runs the stored
// action for a pressed identifier, always later on the main thread and never
// inside the system's event handling. While a shortcut is being recorded it
// holds no registrations, so the recorder receives every combination.
class GlobalHotKeyRegistry : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    static constexpr quint32 showShelfId = 1;
    static constexpr quint32 addId = 2;
    static constexpr quint32 favoriteId = 3;
    static constexpr quint32 pasteId = 4;
    static constexpr quint32 firstVantleId = 100;
    static constexpr quint32 probeId = 0xFFFFFFFF;
    // 'VNTL': marks every hot key of this application.
    static constexpr quint32 signature =
        quint32('V') << 24 | quint32('N') << 16 | quint32('T') << 8 | quint32('L');

    GlobalHotKeyRegistry(HotKeySystem &system, SystemLog &log, QObject *parent = nullptr);
    ~GlobalHotKeyRegistry() override;

    // True when `id` now holds what was asked (a disabled shortcut frees it).
    // A combination that is not KeyboardShortcut::isGlobalSafe() is never
    // handed to the system.
    bool registerShortcut(quint32 id, const KeyboardShortcut &shortcut, Action action);
    void unregisterShortcut(quint32 id);

    // Whether the system would take `shortcut` now (probed even while suspended).
    bool isAvailable(const KeyboardShortcut &shortcut);

    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }

    // The system's event handler: true when the press was ours and its action
    // is queued.
    bool handleHotKey(quint32 eventSignature, quint32 id);

private:
    HotKeySystem &m_system;
    SystemLog &m_log;
    QSet<quint32> m_references; // identifiers registered with the system
    QHash<quint32, Action> m_actions;
    QHash<quint32, KeyboardShortcut> m_shortcuts;
    bool m_suspended = false;
};
