/*
 * Opens the add and edit windows, the icon picker, help and settings, and passes news of added
 * items to the notification manager. Editor windows and pickers are made anew for each call and
 * free themselves, while the help window is made once and kept. The settings controller is only
 * borrowed: until setSettings() has been called, the methods that need it do nothing.
 */
#include "app/interimcompanions.h"

#include "core/ports/dialogs.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "ui/help/helpcontroller.h"
#include "ui/icons/vantleiconpicker.h"
#include "ui/notifications/notificationmanager.h"
#include "ui/settings/preferencescontroller.h"

InterimCompanions::InterimCompanions(AddEditorController::Services editor,
                                     const Preferences &preferences,
                                     NotificationManager &notifications)
    : m_editor(editor)
    , m_preferences(preferences)
    , m_notifications(notifications)
{}

// Defined here because the header only declares HelpController, and unique_ptr needs the whole
// type to delete it.
InterimCompanions::~InterimCompanions() = default;

void InterimCompanions::beginAdd(const QList<VantleCandidate> &candidates, QWidget *relativeTo)
{
    // The window deletes itself when it closes.
    (new AddEditorController(m_editor, candidates, std::nullopt))->showOver(relativeTo);
}

void InterimCompanions::beginEdit(const Vantle &vantle, QWidget *relativeTo)
{
    (new AddEditorController(m_editor, {}, vantle))->showOver(relativeTo);
}

void InterimCompanions::chooseIcon(const Vantle &vantle, QWidget *relativeTo)
{
    // An accent colour without hex text reaches the picker as an empty string.
    auto *picker = new VantleIconPicker(
        vantle, m_preferences.accentColor().hexText().value_or(QString()), relativeTo);
    // Closing only schedules the deletion, so the picker can still be read in the accepted handler
    // below.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The icon goes onto the Vantle as the library holds it now: an edit made
    // meanwhile (here or on another computer) stays.
    QObject::connect(picker, &QDialog::accepted, &m_editor.store,
                     [picker, id = vantle.id, &store = m_editor.store] {
                         // A Vantle removed while the picker was open is not brought back: no
                         // current record, no update.
                         if (const std::optional<Vantle> current = store.vantle(id))
                             store.update(picker->appliedTo(*current));
                     });
    // Returns at once without waiting for the choice, which is why the result is handled in the
    // connection above.
    picker->open();
}

void InterimCompanions::notifyAdded(const QList<Vantle> &added)
{
    for (const Vantle &vantle : added)
        m_notifications.notifyAdded(vantle);
}

Result<VantleCandidate> InterimCompanions::captureBrowserTab()
{
    return Result<VantleCandidate>::failure(
        QStringLiteral("Capturing the browser tab is not built yet."));
}

void InterimCompanions::showSettings(QWidget *over)
{
    if (m_settings)
        m_settings->showOver(over);
}

void InterimCompanions::refreshDataLinks()
{
    if (m_settings)
        m_settings->refreshDataLinks();
}

void InterimCompanions::setUnavailableShortcuts(const QSet<QUuid> &ids)
{
    // Ids that arrive before setSettings() are not kept for later.
    if (m_settings)
        m_settings->setUnavailableShortcuts(ids);
}

void InterimCompanions::showHelp(QWidget *over)
{
    if (!m_help)
        m_help = std::make_unique<HelpController>(m_preferences);
    m_help->showOver(over);
}
