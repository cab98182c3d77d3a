#pragma once

#include "platform/dialogs.h"

// Alerts and panels as Qt widgets: message boxes and file dialogs.
class WidgetDialogs : public Dialogs {
public:
    std::optional<QString> chooseExistingFile(const QString &title, const QString &prompt,
                                              const QString &message) override;
    std::optional<QString> chooseSaveFile(const QString &title,
                                          const QString &proposedName) override;
    int ask(const QString &message, const QString &informativeText,
            const QStringList &buttons) override;
    void showError(const QString &message, const QString &description) override;
    std::optional<QString> chooseLocation(bool folders) override;
    void beep() override;
};
