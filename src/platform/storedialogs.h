#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The panels and alerts the library store shows the user. The Qt widgets
// implementation comes with the windows; tests answer with a fake.
class StoreDialogs {
public:
    virtual ~StoreDialogs() = default;

    // An open panel for one JSON file; the chosen path, or none when cancelled.
    virtual std::optional<QString> chooseExistingFile(const QString &title, const QString &prompt,
                                                      const QString &message) = 0;
    // A save panel for a JSON file; the chosen path, or none when cancelled.
    virtual std::optional<QString> chooseSaveFile(const QString &title,
                                                  const QString &proposedName) = 0;
    // A modal alert; the index of the button pressed.
    virtual int ask(const QString &message, const QString &informativeText,
                    const QStringList &buttons) = 0;
    // An alert with one button.
    virtual void showError(const QString &message, const QString &description) = 0;
};
