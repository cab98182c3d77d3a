/*
 * Works out who can hold the shortcuts in this session and fits the settings page, the notices and
 * sway's file to it. The constructor fixes the route's two special cases, the GNOME system and the
 * sway writer, as pointers that the other methods test for null. showRoute() then describes the
 * route and hands the page callbacks that lead back into this object. Sway's lines are built
 * afresh from preferences and library whenever they are needed, and changes to either start a
 * timer that brings the written file up to date.
 */
#include "app/desktopshortcuts.h"

#include "app/appdelegate.h"
#include "app/programnotices.h"
#include "core/ports/defaultsstore.h"
#include "core/ports/dialogs.h"
#include "core/shortcuts/desktopbindings.h"
#include "platform/linux/gnomekeybindingshotkeysystem.h"
#include "platform/linux/kglobalaccelhotkeysystem.h"
#include "platform/linux/swaybindings.h"
#include "platform/linux/swaysnippetwriter.h"
#include "ui/settings/preferencescontroller.h"
#include "ui/settings/shortcutstab.h"

using namespace Qt::StringLiterals;

QString DesktopShortcuts::gnomeConsentKey()
{
    return u"localGnomeShortcuts"_s;
}

void DesktopShortcuts::applyGnomeConsent(HotKeySystem &hotKeys, const DefaultsStore &defaults)
{
    // Other hot key systems are left alone. With no answer stored, the consent counts as refused.
    if (auto *gnome = dynamic_cast<GnomeKeybindingsHotKeySystem *>(&hotKeys))
        gnome->setAllowed(defaults.boolean(gnomeConsentKey()).value_or(false));
}

DesktopShortcuts::DesktopShortcuts(AppDelegate &delegate, Dialogs &dialogs, DefaultsStore &defaults,
                                   HotKeySystem &hotKeys, QString executable, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_dialogs(dialogs)
    , m_defaults(defaults)
    , m_hotKeys(hotKeys)
    , m_gnome(dynamic_cast<GnomeKeybindingsHotKeySystem *>(&hotKeys))
    , m_executable(std::move(executable))
{
    // The writer exists only when no keys can be held here and the session is sway, so a non-null
    // m_writer stands for both conditions from here on.
    if (hotKeyReach(hotKeys) == HotKeyReach::Nowhere && SwayBindings::isSwaySession()) {
        m_writer = std::make_unique<SwaySnippetWriter>();
        connect(m_writer.get(), &SwaySnippetWriter::written, this,
                [this](const QString &path, const QString &problem, bool reloaded) {
                    // A write that also reloaded sway says nothing; only a failure or a missing
                    // reload is shown.
                    if (!problem.isEmpty())
                        m_dialogs.showError(u"Couldn’t write the sway lines"_s, problem);
                    else if (!reloaded)
                        m_dialogs.inform(u"Sway Lines Written"_s,
                                         u"They are in “%1”. Sway did not reload its "
                                         u"configuration: run “swaymsg reload”."_s.arg(path));
                });
    }
    if (m_writer) {
        // Written once, the lines follow every change of a shortcut.
        m_rewrite.setSingleShot(true);
        // Each change starts the 300 ms again, so a burst ends in one rewrite: changes at 0, 100
        // and 200 ms lead to one at 500 ms.
        m_rewrite.setInterval(300);
        connect(&m_rewrite, &QTimer::timeout, this,
                [this] { m_writer->rewriteIfPresent(SwayBindings::snippetPath(), swayLines()); });
        connect(&delegate.preferences(), &Preferences::changed, &m_rewrite,
                qOverload<>(&QTimer::start));
        // The library counts too, because its items are part of what swayLines() is built from.
        connect(&delegate.store(), &LibraryStore::changed, &m_rewrite, qOverload<>(&QTimer::start));
    }
    showRoute();
}

// Builds the whole route anew and replaces the one shown, so it can be called again after a
// change. Only the GNOME and sway branches give the page something to write.
void DesktopShortcuts::showRoute()
{
    // Without a settings controller there is nowhere to show the route.
    PreferencesController *settings = m_delegate.settings();
    if (!settings)
        return;
    const HotKeyReach reach = hotKeyReach(m_hotKeys);
    ShortcutsTab::DesktopRoute route;
    route.heldHere = reach != HotKeyReach::Nowhere;
    if (reach == HotKeyReach::Nowhere) {
        // Nothing here can tell whether the desktop will take a combination.
        settings->setShortcutAvailable([](const KeyboardShortcut &) { return true; });
    } else {
        settings->setShortcutAvailable([this](const KeyboardShortcut &shortcut) {
            return m_delegate.hotKeys().isAvailable(shortcut);
        });
    }
    // Asked before the reach, so the GNOME text and button appear whether or not the consent was
    // given.
    if (m_gnome) {
        const bool given = m_gnome->isAllowed();
        route.description =
            given ? u"GNOME holds these shortcuts for Dodazev, as custom shortcuts in its "
                    u"keyboard settings. Dodazev changes and removes only the ones it added."_s
                  : u"GNOME lets no program hold keys. Dodazev can add its shortcuts to GNOME's "
                    u"keyboard settings as custom shortcuts, each running one of its actions; "
                    u"it changes and removes only the ones it added."_s;
        // The consent is captured as it was when the button was titled, so a press does what the
        // title says. The next showRoute() replaces both.
        route.write = [this, given] {
            setGnomeConsent(!given);
        };
        route.writeTitle = given ? u"Stop Using GNOME's Shortcuts"_s : u"Use GNOME's Shortcuts"_s;
    } else if (reach == HotKeyReach::Desktop) {
        route.description =
            dynamic_cast<KGlobalAccelHotKeySystem *>(&m_hotKeys)
                ? u"KDE Plasma holds these shortcuts for Dodazev: they work whichever window is "
                  u"in front, and System Settings lists them under Dodazev."_s
                : u"Dodazev holds these shortcuts itself: they work whichever window is in "
                  u"front."_s;
    } else if (reach == HotKeyReach::XWindowsOnly) {
        route.description =
            u"Dodazev runs as an X11 program in a Wayland session: these shortcuts work only "
            u"while an X11 window is in front. Started as a Wayland program "
            u"(QT_QPA_PLATFORM=wayland dodazev), it has them everywhere."_s;
    } else if (m_writer) {
        route.description =
            u"Sway binds keys itself: these lines bind Dodazev's shortcuts and float its "
            u"windows. Written, they are read by the line “%1” in sway's configuration."_s.arg(
                SwayBindings::includeLine());
        // Called when the page wants the lines, so they follow the shortcuts of that moment, not
        // those of when the route was made.
        route.lines = [this] {
            return swayLines();
        };
        route.write = [this] {
            writeSwayLines();
        };
        route.writeTitle = u"Write and Reload Sway"_s;
    } else {
        route.description =
            u"This desktop holds no keys for programs. Bind keys in its keyboard settings to "
            u"the command “dodazev --action toggle” (or add, paste, capture-tab, settings, open "
            u"ID)."_s;
    }
    settings->shortcuts().setDesktopRoute(route);
}

void DesktopShortcuts::setGnomeConsent(bool given)
{
    if (!m_gnome)
        return;
    // The order matters: the answer is stored for the next start, then the system is told, and
    // only then are the shortcuts bound again, under the new permission.
    m_defaults.setBoolean(gnomeConsentKey(), given);
    m_gnome->setAllowed(given);
    m_delegate.rebindShortcuts();
    // Shown again later: the button that asked is the one replaced.
    QMetaObject::invokeMethod(this, &DesktopShortcuts::showRoute, Qt::QueuedConnection);
}

// Defined here, where SwaySnippetWriter is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
DesktopShortcuts::~DesktopShortcuts() = default;

// Says nothing when the desktop holds the keys everywhere. Otherwise each route has its own stored
// flag, so moving to another kind of desktop brings one more notice.
void DesktopShortcuts::tellOnce(ProgramNotices &notices)
{
    const HotKeyReach reach = hotKeyReach(m_hotKeys);
    if (reach == HotKeyReach::Desktop)
        return;
    using How = ProgramNotices::DesktopBinding;
    const How how = m_gnome ? How::Gnome : m_writer ? How::Sway : How::Other;
    // The number of the DesktopBinding value is part of the stored key, so reordering that enum
    // would change which notices count as told.
    const QString key = reach == HotKeyReach::XWindowsOnly
                            ? u"localToldShortcutsOverXWindows"_s
                            : u"localToldShortcutsNeedTheDesktop%1"_s.arg(int(how));
    if (m_defaults.boolean(key).value_or(false))
        return;
    m_defaults.setBoolean(key, true);
    if (reach == HotKeyReach::XWindowsOnly)
        notices.shortcutsOnlyOverXWindows();
    else
        notices.shortcutsNeedTheDesktop(how);
}

QString DesktopShortcuts::swayLines() const
{
    const Preferences &preferences = m_delegate.preferences();
    // The four shortcuts are handed over by position: show, add, paste, favorite. Swapping two
    // would tie keys to the wrong action.
    return SwayBindings::text(
        DesktopBindings::wanted({preferences.showShortcut(), preferences.addShortcut(),
                                 preferences.pasteShortcut(), preferences.favoriteShortcut()},
                                m_delegate.store().items()),
        m_executable);
}

// The outcome comes back through the writer's written signal, connected in the constructor, which
// shows the alerts.
void DesktopShortcuts::writeSwayLines()
{
    if (m_writer)
        m_writer->write(SwayBindings::snippetPath(), swayLines());
}
