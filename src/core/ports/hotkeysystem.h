#pragma once

#include <QtGlobal>

#include <functional>

// System-wide hot keys as the operating system offers them: a key combination
// (a macOS virtual key code and a Carbon modifier mask, as stored in shortcut
// records) registered under a signature (who registered it) and a numeric
// identifier. A press of a registered combination is handed to the installed
// handler with that signature and identifier.
class HotKeySystem {
public:
    enum class Status {
        Registered,
        // This program holds the combination under another identifier.
        AlreadyHeld,
        // No key of the keyboard in use produces the key code.
        NoSuchKey,
        // The display server refused (another program holds the combination).
        Refused,
        // This session offers no way to hold keys system-wide.
        Unavailable,
    };

    struct Registration {
        Status status = Status::Registered;
        // For Refused: the display server's error code.
        int serverError = 0;

        bool succeeded() const { return status == Status::Registered; }
        // The status number the log prints: 0, the Carbon number of a
        // combination already held (-9878), the server's error code, or -2 (no
        // such key) and -1 (unavailable).
        int logNumber() const;
    };

    // True when the press was handled; false lets it go on.
    using Handler = std::function<bool(quint32 signature, quint32 id)>;

    virtual ~HotKeySystem() = default;

    virtual Registration registerHotKey(quint32 signature, quint32 id, quint32 keyCode,
                                        quint32 modifiers) = 0;
    virtual void unregisterHotKey(quint32 id) = 0;

    // One handler at a time; an empty handler removes it.
    virtual void setHandler(Handler handler) = 0;
};

inline int HotKeySystem::Registration::logNumber() const
{
    switch (status) {
    case Status::Registered: return 0;
    case Status::AlreadyHeld: return -9878;
    case Status::NoSuchKey: return -2;
    case Status::Refused: return serverError;
    case Status::Unavailable: return -1;
    }
    return 0;
}
