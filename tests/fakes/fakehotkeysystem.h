#pragma once

#include "core/ports/hotkeysystem.h"
#include "core/ports/systemlog.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// Hot keys kept in a map; a combination listed in `refused` is answered with
// `refusal`. Records every call, so tests see what reached the system.
class FakeHotKeySystem : public HotKeySystem {
public:
    struct Combination {
        quint32 keyCode;
        quint32 modifiers;
        friend bool operator==(const Combination &, const Combination &) = default;
    };

    Registration registerHotKey(quint32 signature, quint32 id, quint32 keyCode,
                                quint32 modifiers) override
    {
        calls << QStringLiteral("register %1").arg(id);
        signatures.insert(id, signature);
        if (refused.contains({keyCode, modifiers}))
            return refusal;
        registered.insert(id, {keyCode, modifiers});
        return {};
    }

    void unregisterHotKey(quint32 id) override
    {
        calls << QStringLiteral("unregister %1").arg(id);
        registered.remove(id);
    }

    void setHandler(Handler h) override { handler = std::move(h); }

    void refuse(quint32 keyCode, quint32 modifiers) { refused.insert({keyCode, modifiers}); }

    // What the system does when the user presses the combination of `id`.
    // True when the handler took the press.
    bool press(quint32 signature, quint32 id) { return handler && handler(signature, id); }

    QMap<quint32, Combination> registered;
    QMap<quint32, quint32> signatures;
    QSet<std::pair<quint32, quint32>> refused;
    Registration refusal{Status::Refused, 10};
    QStringList calls;
    Handler handler;
};

class FakeSystemLog : public SystemLog {
public:
    void write(const QString &message) override { lines << message; }
    QStringList lines;
};
