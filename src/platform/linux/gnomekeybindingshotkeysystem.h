#pragma once

#include "core/ports/hotkeysystem.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Hot keys on GNOME, which lets no program hold keys: each registration is a
// custom shortcut in GNOME's keyboard settings (what Settings › Keyboard ›
// Custom Shortcuts writes), running `dodazev --action shortcut ID`, which
// reaches the running program on the session bus. Only with the user's
// consent: until then every registration is Unavailable. Only the custom
// shortcuts this program made (their paths begin with "dodazev-") are ever
// changed or removed. A combination one of GNOME's own shortcuts or another
// custom shortcut holds is refused.
class GnomeKeybindingsHotKeySystem : public HotKeySystem {
public:
    // GNOME's keyboard settings are installed and this is a GNOME session.
    static bool isOffered();

    explicit GnomeKeybindingsHotKeySystem(QString executable);
    ~GnomeKeybindingsHotKeySystem() override;

    bool isAllowed() const { return m_allowed; }
    // Every custom shortcut this program made goes (given, before the
    // registrations that make them again).
    void setAllowed(bool allowed);

    Registration registerHotKey(quint32 signature, quint32 id, quint32 keyCode,
                                quint32 modifiers) override;
    void unregisterHotKey(quint32 id) override;
    // Presses come as the action "shortcut ID", straight to the registry.
    void setHandler(Handler) override {}

    // GNOME's name for a combination: "<Control><Alt>slash"; empty for a
    // key code without a key.
    static QString accelerator(quint32 keyCode, quint32 modifiers);
    // The settings path of an identifier's custom shortcut.
    static QString pathFor(quint32 id);
    // The paths of the custom shortcuts this program made.
    static QStringList ownPaths();

private:
    // Whether a shortcut of GNOME's, or a custom one not ours, holds it.
    static bool heldElsewhere(const QString &accelerator);

    QString m_executable;
    bool m_allowed = false;
    QHash<quint32, QString> m_held;
};
