#include "app/interimcompanions.h"

#include "core/ports/dialogs.h"

InterimCompanions::InterimCompanions(AddEditorController::Services editor)
    : m_editor(editor)
{}

void InterimCompanions::beginAdd(const QList<VantleCandidate> &candidates, QWidget *relativeTo)
{
    // The window deletes itself when it closes.
    (new AddEditorController(m_editor, candidates, std::nullopt))->showOver(relativeTo);
}

void InterimCompanions::beginEdit(const Vantle &vantle, QWidget *relativeTo)
{
    (new AddEditorController(m_editor, {}, vantle))->showOver(relativeTo);
}

void InterimCompanions::chooseIcon(const Vantle &, QWidget *)
{
    m_editor.dialogs.inform(QStringLiteral("The icon picker is not built yet."), QString());
}

void InterimCompanions::notifyAdded(const QList<Vantle> &) {}

Result<VantleCandidate> InterimCompanions::captureBrowserTab()
{
    return Result<VantleCandidate>::failure(
        QStringLiteral("Capturing the browser tab is not built yet."));
}

void InterimCompanions::showSettings(QWidget *)
{
    m_editor.dialogs.inform(QStringLiteral("The settings window is not built yet."), QString());
}

void InterimCompanions::showHelp(QWidget *)
{
    m_editor.dialogs.inform(
        QStringLiteral("Dodazev Help is not built yet."),
        QStringLiteral("Ctrl+/ shows the shelf; type to filter, arrows select, Return "
                       "opens, Escape hides."));
}
