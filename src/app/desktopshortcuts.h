#pragma once

#include "platform/linux/hotkeysystems.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class AppDelegate;
class DefaultsStore;
class Dialogs;
class GnomeKeybindingsHotKeySystem;
class ProgramNotices;
class SwaySnippetWriter;

// Tells the settings window how this desktop binds the shortcuts: held by
// the program (X11, KDE), held only over X windows (an X11 program in a
// Wayland session), or bound by the desktop's own configuration, for which
// it offers the lines and, on sway, writes them; on GNOME, with the user's
// consent (remembered on this computer), the shortcuts become GNOME's custom
// shortcuts.
class DesktopShortcuts : public QObject {
    Q_OBJECT

public:
    DesktopShortcuts(AppDelegate &delegate, Dialogs &dialogs, DefaultsStore &defaults,
                     HotKeySystem &hotKeys, QString executable, QObject *parent = nullptr);

    // Where the consent to use GNOME's custom shortcuts is kept.
    static QString gnomeConsentKey();
    // Before the first registration: GNOME's custom shortcuts are used when
    // the user agreed on this computer.
    static void applyGnomeConsent(HotKeySystem &hotKeys, const DefaultsStore &defaults);
    ~DesktopShortcuts() override;

    // Says where the shortcuts are bound when they do not simply work here:
    // once on this computer for each such route.
    void tellOnce(ProgramNotices &notices);

    // The sway lines for the shortcuts as they are now.
    QString swayLines() const;

private:
    void writeSwayLines();
    void showRoute();
    void setGnomeConsent(bool given);

    AppDelegate &m_delegate;
    Dialogs &m_dialogs;
    DefaultsStore &m_defaults;
    HotKeySystem &m_hotKeys;
    GnomeKeybindingsHotKeySystem *m_gnome;
    QString m_executable;
    std::unique_ptr<SwaySnippetWriter> m_writer;
    QTimer m_rewrite;
};
