#pragma once

#include "core/ports/dialogs.h"

#include <QList>
#include <QObject>

#include <utility>

// Alerts and panels as Qt widgets: message boxes and file dialogs. Every text
// is shown as plain text. An error reported while another alert of this
// object is up waits until that one is answered, so alerts never pile up
// inside each other.
class WidgetDialogs : public Dialogs {
public:
    std::optional<QString> chooseExistingFile(const QString &title, const QString &prompt,
                                              const QString &message) override;
    std::optional<QString> chooseBookmarkFile() override;
    std::optional<QString> chooseBookmarkExport(const QString &proposedPath) override;
    std::optional<QString> chooseSaveFile(const QString &title,
                                          const QString &proposedName) override;
    int ask(const QString &message, const QString &informativeText,
            const QStringList &buttons) override;
    void showError(const QString &message, const QString &description) override;
    void inform(const QString &message, const QString &informativeText) override;
    std::optional<QString> chooseLocation(bool folders, const QString &startIn) override;
    QStringList chooseDestinations() override;
    std::optional<QString> chooseApplication() override;
    void beep() override;

private:
    // Runs `show` (an alert or a panel that waits for its answer) counted as
    // up, then lets the errors that waited for it follow.
    template <typename Show> auto whileUp(Show show);
    void showWaitingErrors();
    // From the event loop, so that whoever answered the alert that was up
    // gets the answer before the waiting errors are shown.
    void showWaitingErrorsLater();

    // Alerts and panels of ours that are up: an error waits for all of them.
    int m_openAlerts = 0;
    QObject m_context;
    QList<std::pair<QString, QString>> m_waitingErrors;
};
