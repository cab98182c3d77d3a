/*
 * Words the program's notices to the user and posts them through the Notifier. Each method builds
 * one notification with a fixed identifier and no image, choosing its text by the number of items,
 * the desktop or the keys it is given. Nothing is remembered between calls, so a caller that wants
 * a notice shown once has to see to that itself.
 */
#include "app/programnotices.h"

#include "core/ports/notifier.h"
#include "core/support/textunits.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The limit given to firstFew() for both the shortcut list and the copied files' names.
constexpr qsizetype named = 5;

} // namespace

ProgramNotices::ProgramNotices(Notifier &notifier)
    : m_notifier(notifier)
{}

void ProgramNotices::shortcutsIgnored(const QStringList &which)
{
    // Selects singular or plural for title and body alike. An empty list would get the plural, so
    // callers should pass at least one entry.
    const bool one = which.size() == 1;
    m_notifier.post(Notification{
        .identifier = u"shortcuts-ignored"_s,
        .title = one ? u"Shortcut Ignored"_s : u"Shortcuts Ignored"_s,
        .body = TextUnits::firstFew(which, named) + u'\n' +
                (one ? u"This shortcut holds no Ctrl, Alt or Super: held for the whole desktop it "
                       u"would take its key from every other program, so Dodazev does not use it "
                       u"on this computer."_s
                     : u"These shortcuts hold no Ctrl, Alt or Super: held for the whole desktop "
                       u"they would take their keys from every other program, so Dodazev does "
                       u"not use them on this computer."_s) +
                u" Choose another in Settings."_s,
        .image = std::nullopt});
}

void ProgramNotices::conflictCopiesMerged(const QStringList &copies, const QString &folder)
{
    QStringList names;
    // Only the file name is shown: “/data/old/a.json” becomes “a.json”.
    for (const QString &copy : copies)
        names << QFileInfo(copy).fileName();
    const bool one = copies.size() == 1;
    // The title counts all copies, even when the body names fewer: seven copies give “7 Conflict
    // Copies Merged”. Both placeholders in the body are filled by one arg() call, so a folder name
    // that itself contains “%1” is left as it is.
    m_notifier.post(Notification{
        .identifier = u"conflict-copies-merged"_s,
        .title =
            one ? u"Conflict Copy Merged"_s : u"%1 Conflict Copies Merged"_s.arg(copies.size()),
        .body = TextUnits::firstFew(names, named) + u'\n' +
                u"%1 into the library and moved to “%2”."_s.arg(one ? u"Merged"_s : u"All merged"_s,
                                                                TextUnits::boundedPrefix(folder)),
        .image = std::nullopt});
}

void ProgramNotices::shortcutsOnlyOverXWindows()
{
    m_notifier.post(Notification{
        .identifier = u"shortcuts-x-windows-only"_s,
        .title = u"Shortcuts Work Only Over X Windows"_s,
        .body = u"Dodazev runs as an X11 program in a Wayland session, so its global shortcuts "
                u"reach it only while an X11 window is in front. Start it as a Wayland program "
                u"instead: QT_QPA_PLATFORM=wayland dodazev"_s,
        .image = std::nullopt});
}

void ProgramNotices::noTrayIcon(const QString &showKeys)
{
    // The fragment ends in “or ” so that the sentence reads well both ways: “Bring it back with
    // its shortcut, Ctrl+Space, or by starting…”, or with no keys “Bring it back by starting…”.
    const QString shortcut =
        showKeys.isEmpty() ? QString() : u"with its shortcut, %1, or "_s.arg(showKeys);
    m_notifier.post(Notification{
        .identifier = u"no-tray-icon"_s,
        .title = u"Dodazev Keeps Running"_s,
        .body = u"This desktop shows no tray icons, so Dodazev has none. Bring it back %1by "
                u"starting Dodazev again from your applications."_s.arg(shortcut),
        .image = std::nullopt});
}

void ProgramNotices::shortcutsNeedTheDesktop(DesktopBinding how)
{
    QString body;
    // There is no default case: a new DesktopBinding value needs its own text here, or its notice
    // goes out with an empty body.
    switch (how) {
    case DesktopBinding::Gnome:
        body = u"GNOME lets no program hold keys. Dodazev can add its shortcuts to GNOME's "
               u"keyboard settings: Settings › Shortcuts › Use GNOME's Shortcuts."_s;
        break;
    case DesktopBinding::Sway:
        body = u"Sway lets no program hold keys. Settings › Shortcuts has the lines that bind "
               u"Dodazev's shortcuts in sway's configuration, and writes them."_s;
        break;
    case DesktopBinding::Other:
        body = u"This desktop does not let programs hold keys of their own. Bind a key in its "
               u"keyboard settings to the command “dodazev --action toggle” (or add, paste, "
               u"capture-tab, settings, open ID)."_s;
        break;
    }
    // Identifier and title are the same for every desktop, only the body differs.
    m_notifier.post(Notification{.identifier = u"shortcuts-need-the-desktop"_s,
                                 .title = u"No Global Shortcuts Yet"_s,
                                 .body = body,
                                 .image = std::nullopt});
}
