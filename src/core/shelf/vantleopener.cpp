#include "core/shelf/vantleopener.h"

#include "core/ports/dialogs.h"
#include "core/ports/workspace.h"
#include "core/store/librarystore.h"
#include "core/support/platformtexts.h"
#include "core/support/textunits.h"

#include <QFileInfo>

VantleOpener::VantleOpener(LibraryStore &store, Workspace &workspace, Dialogs &dialogs)
    : m_store(store)
    , m_workspace(workspace)
    , m_dialogs(dialogs)
{}

void VantleOpener::open(const Vantle &vantle, bool keepVisible)
{
    const std::optional<QUrl> url = m_store.resolvedURL(vantle);
    if (!url) {
        locate(vantle);
        return;
    }
    if (vantle.kind == VantleKind::Folder && vantle.openFolderInTerminal)
        m_workspace.openInTerminal(*url);
    else if (vantle.openWithAppPath && QFileInfo::exists(*vantle.openWithAppPath))
        m_workspace.open(*url, *vantle.openWithAppPath);
    else
        m_workspace.open(*url);
    // Recording saves and reports a change; keep the id, not the reference.
    const QUuid id = vantle.id;
    m_store.recordOpen(id);
    if (!keepVisible && hideShelf)
        hideShelf();
}

void VantleOpener::locate(const Vantle &vantle)
{
    const int answer = m_dialogs.ask(u"“" + TextUnits::boundedPrefix(vantle.name) +
                                         u"” can’t be found " + PlatformText::onThisComputer(),
                                     u"Choose its current location to remember a replacement " +
                                         PlatformText::onThisComputer() + u".",
                                     {QStringLiteral("Locate…"), QStringLiteral("Cancel")});
    if (answer != 0)
        return;
    const std::optional<QString> path = m_dialogs.chooseLocation(vantle.kind == VantleKind::Folder);
    if (!path)
        return;
    const QUuid id = vantle.id;
    m_store.setLocalReplacement(QUrl::fromLocalFile(*path), id);
    open(m_store.vantle(id).value_or(vantle), false);
}
