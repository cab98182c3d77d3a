#pragma once

#include "core/ports/dialogs.h"

#include <utility>

// The dialogs of a command-line request, which has nobody to ask: alerts are
// kept as lines for its standard error, questions take their cancelling
// answer and panels are cancelled.
class ConsoleDialogs : public Dialogs {
public:
    std::optional<QString> chooseExistingFile(const QString &, const QString &,
                                              const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseSaveFile(const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseBookmarkFile() override { return std::nullopt; }
    std::optional<QString> chooseBookmarkExport(const QString &) override { return std::nullopt; }
    int ask(const QString &message, const QString &informativeText,
            const QStringList &buttons) override;
    void showError(const QString &message, const QString &description) override;
    void inform(const QString &message, const QString &informativeText) override;
    std::optional<QString> chooseLocation(bool, const QString &) override { return std::nullopt; }
    QStringList chooseDestinations() override { return {}; }
    std::optional<QString> chooseApplication() override { return std::nullopt; }
    void beep() override {}

    // What was said so far, one line each, taken.
    QString take() { return std::exchange(m_said, QString()); }

private:
    void write(const QString &message, const QString &description);

    QString m_said;
};
