#pragma once

#include "core/ports/dialogs.h"

#include <cstdio>

// The dialogs of a command run in a terminal: alerts are written to standard
// error, questions take their cancelling answer and panels are cancelled.
class ConsoleDialogs : public Dialogs {
public:
    explicit ConsoleDialogs(std::FILE *err)
        : m_err(err)
    {}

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

    // How many errors were written.
    int errors() const { return m_errors; }

private:
    void write(const QString &message, const QString &description);

    std::FILE *m_err;
    int m_errors = 0;
};
