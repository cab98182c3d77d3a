#pragma once

#include "app/companions.h"
#include "core/capture/browsercapture.h"
#include "ui/editor/addeditorcontroller.h"

#include <memory>

class BrowserCaptureRunner;
class HelpController;
class NotificationManager;
class Preferences;
class PreferencesController;

// The editor, the icon picker, notifications, browser capture, help and the
// settings window, as the program has them (tests put fakes in their place).
class ProgramCompanions : public Companions {
public:
    ProgramCompanions(AddEditorController::Services editor, const Preferences &preferences,
                      NotificationManager &notifications, BrowserCapture::Services capture);
    ~ProgramCompanions() override;

    void beginAdd(const QList<VantleCandidate> &candidates, QWidget *relativeTo) override;
    void beginEdit(const Vantle &vantle, QWidget *relativeTo) override;
    void chooseIcon(const Vantle &vantle, QWidget *relativeTo) override;
    void notifyAdded(const QList<Vantle> &added) override;
    void captureBrowserTab(std::function<void(const Result<VantleCandidate> &)> done) override;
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
    std::unique_ptr<BrowserCaptureRunner> m_capture;
    std::function<void(const Result<VantleCandidate> &)> m_captureDone;
    // Made on first use.
    std::unique_ptr<HelpController> m_help;
};
