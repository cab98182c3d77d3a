#include "app/interimcompanions.h"

#include "core/ports/dialogs.h"
#include "core/store/librarystore.h"

InterimCompanions::InterimCompanions(LibraryStore &store, Dialogs &dialogs)
    : m_store(store)
    , m_dialogs(dialogs)
{}

void InterimCompanions::beginAdd(const QList<VantleCandidate> &candidates, QWidget *)
{
    if (candidates.isEmpty()) {
        m_dialogs.inform(QStringLiteral("The add editor is not built yet."),
                         QStringLiteral("Paste or drop a destination on the shelf to add it."));
        return;
    }
    const QList<Vantle> added = m_store.add(candidates, {}, QString(), std::nullopt, false);
    m_dialogs.inform(QStringLiteral("Added %1 with the detected names.")
                         .arg(added.size() == 1 ? QStringLiteral("1 vantle")
                                                : QStringLiteral("%1 vantles").arg(added.size())),
                     QStringLiteral("The add editor is not built yet: tags, notes and names can be "
                                    "changed once it is."));
}

void InterimCompanions::beginEdit(const Vantle &, QWidget *)
{
    m_dialogs.inform(QStringLiteral("The editor is not built yet."), QString());
}

void InterimCompanions::chooseIcon(const Vantle &, QWidget *)
{
    m_dialogs.inform(QStringLiteral("The icon picker is not built yet."), QString());
}

void InterimCompanions::notifyAdded(const QList<Vantle> &) {}

Result<VantleCandidate> InterimCompanions::captureBrowserTab()
{
    return Result<VantleCandidate>::failure(
        QStringLiteral("Capturing the browser tab is not built yet."));
}

void InterimCompanions::showSettings(QWidget *)
{
    m_dialogs.inform(QStringLiteral("The settings window is not built yet."), QString());
}

void InterimCompanions::showHelp(QWidget *)
{
    m_dialogs.inform(QStringLiteral("Dodazev Help is not built yet."),
                     QStringLiteral("Ctrl+/ shows the shelf; type to filter, arrows select, Return "
                                    "opens, Escape hides."));
}
