/*
 * Opens Vantles and lets the user recover those whose destination can't be resolved. open() and
 * locate() call each other: a Vantle without a URL goes to locate(), which stores the location the
 * user picks and opens again, so the question returns until a URL is found or the user cancels.
 * The outer open() answers false in that case, even when the inner one succeeded.
 */
#include "core/shelf/vantleopener.h"

#include "core/destinations/desktopentry.h"
#include "core/destinations/destinationparser.h"
#include "core/ports/dialogs.h"
#include "core/ports/workspace.h"
#include "core/store/librarystore.h"
#include "core/support/paths.h"
#include "core/support/platformtexts.h"
#include "core/support/textunits.h"

#include <QDir>
#include <QFileInfo>

VantleOpener::VantleOpener(LibraryStore &store, Workspace &workspace, Dialogs &dialogs)
    : m_store(store)
    , m_workspace(workspace)
    , m_dialogs(dialogs)
{}

bool VantleOpener::open(const Vantle &vantle, bool keepVisible)
{
    const std::optional<QUrl> url = m_store.resolvedURL(vantle);
    if (!url) {
        locate(vantle);
        return false;
    }
    bool handed = true;
    // An App that is not a local desktop file falls through to the ordinary opening below.
    if (vantle.kind == VantleKind::App && url->isLocalFile() &&
        DesktopEntry::isDesktopFile(url->toLocalFile())) {
        if (!m_workspace.launch(url->toLocalFile())) {
            m_dialogs.showError(
                u"“" + TextUnits::boundedPrefix(vantle.name) + u"” couldn’t be started",
                QStringLiteral("Its desktop file names no program that can be started, or "
                               "another user can change it."));
            // Leaves before the recording and hideShelf, so a failed start isn't counted and the
            // shelf stays up.
            return false;
        }
    } else if (vantle.kind == VantleKind::Folder && vantle.openFolderInTerminal) {
        handed = m_workspace.openInTerminal(*url);
    } else if (vantle.openWithAppPath && QFileInfo::exists(*vantle.openWithAppPath)) {
        handed = m_workspace.open(*url, *vantle.openWithAppPath);
    } else {
        // Also reached when the chosen application no longer exists at its path.
        handed = m_workspace.open(*url);
    }
    // Only an opening that happened counts. Recording saves and reports a
    // change; keep the id, not the reference.
    const QUuid id = vantle.id;
    if (handed)
        m_store.recordOpen(id);
    if (!keepVisible && hideShelf)
        hideShelf();
    return handed;
}

QString VantleOpener::nearestExistingFolder(const Vantle &vantle)
{
    const std::optional<QUrl> url = DestinationParser::localURL(vantle.target, vantle.kind);
    if (url && url->isLocalFile()) {
        // The folder the item was in, or the nearest one still there.
        QDir folder = QFileInfo(Paths::expandTilde(url->toLocalFile())).absoluteDir();
        // For a missing /data/plans/old/notes.txt the search starts at /data/plans/old and climbs
        // to /data/plans, then /data. The root check ends the climb, since the root has no parent
        // to move to.
        while (!folder.exists() && !folder.isRoot())
            folder.setPath(QFileInfo(folder.path()).absolutePath());
        if (folder.exists())
            return folder.path();
    }
    // Reached for targets that are not local files.
    return QDir::homePath();
}

void VantleOpener::locate(const Vantle &vantle)
{
    const int answer = m_dialogs.ask(u"“" + TextUnits::boundedPrefix(vantle.name) +
                                         u"” can’t be found " + PlatformText::onThisComputer(),
                                     u"Choose its current location to remember a replacement " +
                                         PlatformText::onThisComputer() + u".",
                                     {QStringLiteral("Locate…"), QStringLiteral("Cancel")});
    // Zero is the position of "Locate…" in the list above; any other answer changes nothing.
    if (answer != 0)
        return;
    const std::optional<QString> path =
        m_dialogs.chooseLocation(vantle.kind == VantleKind::Folder, nearestExistingFolder(vantle));
    if (!path)
        return;
    const QUuid id = vantle.id;
    m_store.setLocalReplacement(QUrl::fromLocalFile(*path), id);
    // Fetched again so that open() works on the Vantle as stored after the replacement; the one
    // passed in serves if the store no longer has the id.
    open(m_store.vantle(id).value_or(vantle), false);
}
