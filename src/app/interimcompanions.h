#pragma once

#include "app/companions.h"
#include "ui/editor/addeditorcontroller.h"

#include <memory>

class HelpController;
class NotificationManager;
class Preferences;
class PreferencesController;

// The editor, the icon picker, notifications, help and the settings window,
// and until capture exists, a notice that says plainly that it is not there
// yet.
class InterimCompanions : public Companions {
public:
    InterimCompanions(AddEditorController::Services editor, const Preferences &preferences,
                      NotificationManager &notifications);
    ~InterimCompanions() override;

    void beginAdd(const QList<VantleCandidate> &candidates, QWidget *relativeTo) override;
    void beginEdit(const Vantle &vantle, QWidget *relativeTo) override;
    void chooseIcon(const Vantle &vantle, QWidget *relativeTo) override;
    void notifyAdded(const QList<Vantle> &added) override;
    Result<VantleCandidate> captureBrowserTab() override;
    void showSettings(QWidget *over) override;
    void showHelp(QWidget *over) override;
    void refreshDataLinks() override;
    void setUnavailableShortcuts(const QSet<QUuid> &ids) override;

    // The settings window, once the program has made it.
    void setSettings(PreferencesController &settings) { m_settings = &settings; }

private:
    AddEditorController::Services m_editor;
    const Preferences &m_preferences;
    NotificationManager &m_notifications;
    PreferencesController *m_settings = nullptr;
    // Made on first use.
    std::unique_ptr<HelpController> m_help;
};
