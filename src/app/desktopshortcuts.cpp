#include "app/desktopshortcuts.h"

#include "app/appdelegate.h"
#include "core/ports/dialogs.h"
#include "core/shortcuts/desktopbindings.h"
#include "platform/linux/swaybindings.h"
#include "platform/linux/swaysnippetwriter.h"
#include "ui/settings/preferencescontroller.h"
#include "ui/settings/shortcutstab.h"

using namespace Qt::StringLiterals;

DesktopShortcuts::DesktopShortcuts(AppDelegate &delegate, Dialogs &dialogs, HotKeyReach reach,
                                   bool kde, QString executable, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_dialogs(dialogs)
    , m_executable(std::move(executable))
{
    PreferencesController *settings = delegate.settings();
    if (!settings)
        return;
    ShortcutsTab::DesktopRoute route;
    switch (reach) {
    case HotKeyReach::Desktop:
        route.description =
            kde ? u"KDE Plasma holds these shortcuts for Dodazev: they work whichever window is "
                  u"in front, and System Settings lists them under Dodazev."_s
                : u"Dodazev holds these shortcuts itself: they work whichever window is in "
                  u"front."_s;
        break;
    case HotKeyReach::XWindowsOnly:
        route.description =
            u"Dodazev runs as an X11 program in a Wayland session: these shortcuts work only "
            u"while an X11 window is in front. Started as a Wayland program "
            u"(QT_QPA_PLATFORM=wayland dodazev), it has them everywhere."_s;
        break;
    case HotKeyReach::Nowhere:
        // Nothing here can tell whether the desktop will take a combination.
        settings->setShortcutAvailable([](const KeyboardShortcut &) { return true; });
        if (SwayBindings::isSwaySession()) {
            m_writer = std::make_unique<SwaySnippetWriter>();
            connect(m_writer.get(), &SwaySnippetWriter::written, this,
                    [this](const QString &path, const QString &problem, bool reloaded) {
                        if (!problem.isEmpty())
                            m_dialogs.showError(u"Couldn’t write the sway lines"_s, problem);
                        else if (!reloaded)
                            m_dialogs.inform(u"Sway Lines Written"_s,
                                             u"They are in “%1”. Sway did not reload its "
                                             u"configuration: run “swaymsg reload”."_s.arg(path));
                    });
            route.description =
                u"Sway binds keys itself: these lines bind Dodazev's shortcuts and float its "
                u"windows. Written, they are read by the line “%1” in sway's configuration."_s.arg(
                    SwayBindings::includeLine());
            route.lines = [this] {
                return swayLines();
            };
            route.write = [this] {
                writeSwayLines();
            };
            route.writeTitle = u"Write and Reload Sway"_s;
        } else {
            route.description =
                u"This desktop holds no keys for programs. Bind keys in its keyboard settings "
                u"to the command “dodazev --action toggle” (or add, paste, capture-tab, "
                u"settings, open ID)."_s;
        }
        break;
    }
    settings->shortcuts().setDesktopRoute(route);
}

DesktopShortcuts::~DesktopShortcuts() = default;

QString DesktopShortcuts::swayLines() const
{
    const Preferences &preferences = m_delegate.preferences();
    return SwayBindings::text(
        DesktopBindings::wanted({preferences.showShortcut(), preferences.addShortcut(),
                                 preferences.pasteShortcut(), preferences.favoriteShortcut()},
                                m_delegate.store().items()),
        m_executable);
}

void DesktopShortcuts::writeSwayLines()
{
    if (m_writer)
        m_writer->write(SwayBindings::snippetPath(), swayLines());
}
