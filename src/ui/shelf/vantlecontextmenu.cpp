/*
 * Builds the context menu of a Vantle from a list of entries and carries out the action picked.
 * menu() gets the entries, fill() turns them into Qt actions that carry the id, the action and the
 * tag, and run() looks the Vantle up again by that id once one is triggered. Favorite, tag and
 * delete changes go to the store and revealing to the workspace, while opening, editing, the icon
 * and locating are passed on as signals.
 */
#include "ui/shelf/vantlecontextmenu.h"

#include "core/destinations/destinationparser.h"
#include "core/ports/dialogs.h"
#include "core/ports/workspace.h"
#include "core/store/librarystore.h"
#include "core/support/textunits.h"
#include "ui/menus/mnemonics.h"
#include "ui/shelf/tagchooser.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

using namespace Qt::StringLiterals;

VantleContextMenu::VantleContextMenu(LibraryStore &store, Dialogs &dialogs, Workspace &workspace,
                                     QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_workspace(workspace)
{}

QMenu *VantleContextMenu::menu(const Vantle &vantle, QWidget *parent)
{
    // Kept for chooseTag(), which runs later, from a triggered action. The chooser gets the whole
    // window as its parent, not the widget the menu was opened on.
    m_chooserParent = parent ? parent->window() : nullptr;
    // Belongs to the parent; without one, the caller has to delete it. popup() instead has the
    // menu delete itself on closing.
    auto *menu = new QMenu(parent);
    const bool local = DestinationParser::localURL(vantle.target, vantle.kind).has_value();
    // As many tags as fit on the screen, less a few rows for the rest.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int row = std::max(menu->fontMetrics().height() + 8, 1);
    // A screen 1080 high with rows of 24 holds 45, less 4 leaves 41 tags. A very low screen still
    // gets 8, and without a screen the number is 30.
    const qsizetype mostTags =
        std::max<qsizetype>(screen ? screen->availableGeometry().height() / row - 4 : 30, 8);
    fill(*menu, vantle.id, VantleMenu::entries(vantle, m_store.items(), local, mostTags));
    Mnemonics::assign(*menu);
    return menu;
}

void VantleContextMenu::popup(const Vantle &vantle, const QPoint &globalPosition, QWidget *parent)
{
    QMenu *shown = menu(vantle, parent);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(globalPosition);
}

void VantleContextMenu::fill(QMenu &menu, const QUuid &id, const QList<VantleMenu::Entry> &entries)
{
    for (const VantleMenu::Entry &entry : entries) {
        if (entry.action == VantleMenu::Action::Separator) {
            menu.addSeparator();
            continue;
        }
        if (!entry.submenu.isEmpty()) {
            QMenu *submenu = menu.addMenu(entry.title);
            // Nested entries act on the same Vantle, so the id is handed down unchanged.
            fill(*submenu, id, entry.submenu);
            continue;
        }
        // Tags are the user's texts: an "&" is shown, never taken for a mnemonic.
        QString title = entry.title;
        title.replace(u'&', u"&&"_s);
        QAction *action = menu.addAction(title);
        action->setEnabled(entry.enabled);
        action->setCheckable(entry.checkable);
        action->setChecked(entry.checked);
        action->setData(id.toString(QUuid::WithoutBraces));
        // Everything is captured by value, because the entries are a temporary of menu() and are
        // gone before the user can click.
        connect(action, &QAction::triggered, this,
                [this, id, kind = entry.action, tag = entry.tag] { run(id, kind, tag); });
    }
}

void VantleContextMenu::chooseTag(const QUuid &id)
{
    auto *chooser = new TagChooser(VantleMenu::allTags(m_store.items()), m_chooserParent);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so this runs later. The Vantle is read from the store again: the tag
    // is toggled on its present state, and nothing happens if it has been deleted meanwhile.
    connect(chooser, &TagChooser::chosen, this, [this, id](const QString &tag) {
        if (const std::optional<Vantle> current = m_store.vantle(id))
            m_store.update(VantleMenu::toggledTag(*current, tag));
    });
    chooser->open();
}

void VantleContextMenu::run(const QUuid &id, VantleMenu::Action action, const QString &tag)
{
    // The menu may have been open for a while, so the action works on the stored Vantle as it is
    // now, not on the one the menu was built from.
    const std::optional<Vantle> found = m_store.vantle(id);
    if (id.isNull() || !found)
        return;
    const Vantle &current = *found;
    switch (action) {
    // The flag asks for the shelf to be kept visible.
    case VantleMenu::Action::Open: Q_EMIT openRequested(current, false); break;
    case VantleMenu::Action::OpenKeepVisible: Q_EMIT openRequested(current, true); break;
    case VantleMenu::Action::Edit: Q_EMIT editRequested(current); break;
    case VantleMenu::Action::ChangeIcon: Q_EMIT iconRequested(current); break;
    case VantleMenu::Action::ToggleFavorite:
        m_store.update(VantleMenu::toggledFavorite(current));
        break;
    case VantleMenu::Action::ToggleTag: m_store.update(VantleMenu::toggledTag(current, tag)); break;
    case VantleMenu::Action::OtherTag: chooseTag(id); break;
    case VantleMenu::Action::Reveal:
        // A Vantle that resolves to no URL is passed over silently.
        if (const std::optional<QUrl> url = m_store.resolvedURL(current))
            m_workspace.reveal(*url);
        break;
    case VantleMenu::Action::Locate: Q_EMIT locateRequested(current); break;
    case VantleMenu::Action::Delete:
        // The answer is compared with the position of "Delete" in the list of buttons, so
        // reordering them would change which one deletes.
        if (m_dialogs.ask(u"Delete “"_s + TextUnits::boundedPrefix(current.name) + u"”?"_s,
                          u"The destination itself will not be changed."_s,
                          {u"Delete"_s, u"Cancel"_s}) == 0)
            m_store.deleteVantle(id);
        break;
    case VantleMenu::Action::Tags:
    case VantleMenu::Action::Separator:
    case VantleMenu::Action::None: break;
    }
}
