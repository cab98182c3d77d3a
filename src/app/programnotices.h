#pragma once

#include <QString>
#include <QStringList>

class Notifier;

// What the program tells the user in a notification about its own work: a
// shortcut it left unused, conflict copies it merged. Each list is cut to its
// first few lines, whatever a file held.
class ProgramNotices {
public:
    explicit ProgramNotices(Notifier &notifier);

    // "Space (Show Dodazev)", … held no Ctrl, Alt or Super.
    void shortcutsIgnored(const QStringList &which);
    // The copies merged and the folder they were moved to.
    void conflictCopiesMerged(const QStringList &copies, const QString &folder);

    // The global shortcuts work only while an X window has the keyboard.
    void shortcutsOnlyOverXWindows();
    // This desktop lets no program hold keys: GNOME's custom shortcuts (once
    // the user agrees), sway's configuration, or another desktop's own
    // settings must run Dodazev's actions.
    enum class DesktopBinding { Gnome, Sway, Other };
    void shortcutsNeedTheDesktop(DesktopBinding how);
    // The desktop draws no tray icons: how to bring the shelf back.
    void noTrayIcon(const QString &showKeys);

private:
    Notifier &m_notifier;
};
