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
    // Status answers, in the numbering the registry logs.
    static constexpr int noErr = 0;
    static constexpr int eventNotHandledErr = -9874;
    // The combination is already registered by this program under another identifier.
    static constexpr int eventHotKeyExistsErr = -9878;

    // Answers noErr when the press was handled, eventNotHandledErr to let it go on.
    using Handler = std::function<int(quint32 signature, quint32 id)>;

    virtual ~HotKeySystem() = default;

    // 0 on success; any other status tells why the system refused.
    virtual int registerHotKey(quint32 signature, quint32 id, quint32 keyCode,
                               quint32 modifiers) = 0;
    virtual void unregisterHotKey(quint32 id) = 0;

    // One handler at a time; an empty handler removes it.
    virtual void setHandler(Handler handler) = 0;
};
