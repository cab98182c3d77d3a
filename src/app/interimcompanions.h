#pragma once

#include "app/companions.h"
#include "ui/editor/addeditorcontroller.h"

class Preferences;

// The editor and the icon picker, and until notifications, capture, settings
// and help exist, notices that say plainly that they are not there yet.
class InterimCompanions : public Companions {
public:
    InterimCompanions(AddEditorController::Services editor, const Preferences &preferences);

    void beginAdd(const QList<VantleCandidate> &candidates, QWidget *relativeTo) override;
    void beginEdit(const Vantle &vantle, QWidget *relativeTo) override;
    void chooseIcon(const Vantle &vantle, QWidget *relativeTo) override;
    void notifyAdded(const QList<Vantle> &added) override;
    Result<VantleCandidate> captureBrowserTab() override;
    void showSettings(QWidget *over) override;
    void showHelp(QWidget *over) override;

private:
    AddEditorController::Services m_editor;
    const Preferences &m_preferences;
};
