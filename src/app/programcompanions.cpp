/*
 * Opens the editor, icon picker, help and settings windows, reports added items, and runs browser
 * captures through a BrowserCaptureRunner. A capture's callback waits in m_captureDone until the
 * runner signals finished. The settings controller is borrowed and may still be null, in which
 * case calls meant for it are dropped.
 */
#include "app/programcompanions.h"

#include "app/browsercapturerunner.h"
#include "core/ports/dialogs.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "ui/help/helpcontroller.h"
#include "ui/icons/vantleiconpicker.h"
#include "ui/notifications/notificationmanager.h"
#include "ui/settings/preferencescontroller.h"

ProgramCompanions::ProgramCompanions(AddEditorController::Services editor,
                                     const Preferences &preferences,
                                     NotificationManager &notifications,
                                     BrowserCapture::Services capture)
    : m_editor(editor)
    , m_preferences(preferences)
    , m_notifications(notifications)
    , m_capture(std::make_unique<BrowserCaptureRunner>(capture))
{
    // The runner is its own context object, so the connection lasts as long as the runner does.
    QObject::connect(m_capture.get(), &BrowserCaptureRunner::finished, m_capture.get(),
                     [this](const Result<VantleCandidate> &result) {
                         // The callback is taken out of the member before it runs, so it can ask
                         // for another capture without its successor being wiped afterwards, and a
                         // further finished signal finds nothing to call twice.
                         if (const auto done = std::exchange(m_captureDone, nullptr))
                             done(result);
                     });
}

// Defined here, where the runner and HelpController are complete types, as their unique_ptr
// members need for deletion.
ProgramCompanions::~ProgramCompanions() = default;

void ProgramCompanions::beginAdd(const QList<VantleCandidate> &candidates, QWidget *relativeTo)
{
    // The window deletes itself when it closes.
    (new AddEditorController(m_editor, candidates, std::nullopt))->showOver(relativeTo);
}

void ProgramCompanions::beginEdit(const Vantle &vantle, QWidget *relativeTo)
{
    (new AddEditorController(m_editor, {}, vantle))->showOver(relativeTo);
}

void ProgramCompanions::chooseIcon(const Vantle &vantle, QWidget *relativeTo)
{
    auto *picker = new VantleIconPicker(
        vantle, m_preferences.accentColor().hexText().value_or(QString()), relativeTo);
    // Deletion on close is deferred to the event loop, so the accepted handler can still read the
    // picker.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The icon goes onto the Vantle as the library holds it now: an edit made
    // meanwhile (here or on another computer) stays.
    QObject::connect(picker, &QDialog::accepted, &m_editor.store,
                     [picker, id = vantle.id, &store = m_editor.store] {
                         // The lookup by id gives nothing if the Vantle was removed meanwhile, and
                         // the choice is then discarded.
                         if (const std::optional<Vantle> current = store.vantle(id))
                             store.update(picker->appliedTo(*current));
                     });
    picker->open();
}

void ProgramCompanions::notifyAdded(const QList<Vantle> &added)
{
    // The list goes over whole, in one call, rather than Vantle by Vantle.
    m_notifications.notifyAdded(added);
}

void ProgramCompanions::captureBrowserTab(std::function<void(const Result<VantleCandidate> &)> done)
{
    // The callback is stored only when start() returns true. Otherwise a callback already waiting
    // stays in place and the new one is not called.
    if (m_capture->start())
        m_captureDone = std::move(done);
}

void ProgramCompanions::showSettings(QWidget *over)
{
    if (m_settings)
        m_settings->showOver(over);
}

void ProgramCompanions::refreshDataLinks()
{
    if (m_settings)
        m_settings->refreshDataLinks();
}

void ProgramCompanions::setUnavailableShortcuts(const QSet<QUuid> &ids)
{
    if (m_settings)
        m_settings->setUnavailableShortcuts(ids);
}

void ProgramCompanions::showHelp(QWidget *over)
{
    // The first call makes the controller and later calls show the same one again.
    if (!m_help)
        m_help = std::make_unique<HelpController>(m_preferences);
    m_help->showOver(over);
}
