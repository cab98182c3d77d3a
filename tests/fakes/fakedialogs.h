/*
 * Replaces every panel and alert with values set beforehand, so code that asks the user runs
 * through without waiting. Titles and messages go to `shown` in call order, alert details to
 * `informed` and errors to `errors`. An optional answer left empty gives the caller nullopt.
 */
#pragma once

#include "core/ports/dialogs.h"

// Answers panels and alerts as a test says, and records what was shown.
class FakeDialogs : public Dialogs {
public:
    std::optional<QString> chooseExistingFile(const QString &title, const QString &,
                                              const QString &) override
    {
        shown << title;
        return existingFile;
    }
    std::optional<QString> chooseSaveFile(const QString &title, const QString &) override
    {
        shown << title;
        return saveFile;
    }
    // Unlike the other panels, the two bookmark panels leave no entry in `shown`.
    std::optional<QString> chooseBookmarkFile() override { return bookmarkFile; }
    std::optional<QString> chooseBookmarkExport(const QString &) override { return bookmarkExport; }
    int ask(const QString &message, const QString &details, const QStringList &) override
    {
        shown << message;
        informed << details;
        // With answers {2, 0} the first two alerts get 2 and 0, and later ones get `answer`. The
        // button list is ignored, so a test must pick an index that fits the alert.
        return answers.isEmpty() ? answer : answers.takeFirst();
    }
    void showError(const QString &message, const QString &description) override
    {
        // Stored as "message: description", the form a test has to compare with.
        errors << message + u": " + description;
    }
    void inform(const QString &message, const QString &) override { shown << message; }
    std::optional<QString> chooseLocation(bool folders, const QString &startIn) override
    {
        locationStart = startIn;
        shown << (folders ? QStringLiteral("choose folder") : QStringLiteral("choose file"));
        return location;
    }
    QStringList chooseDestinations() override
    {
        shown << QStringLiteral("choose destinations");
        return destinations;
    }
    std::optional<QString> chooseApplication() override
    {
        shown << QStringLiteral("choose application");
        return application;
    }
    void beep() override { ++beeps; }

    std::optional<QString> existingFile;
    std::optional<QString> saveFile;
    std::optional<QString> location;
    QStringList destinations;
    std::optional<QString> application;
    int beeps = 0;
    int answer = 2;
    // Answers taken one by one before `answer`.
    QList<int> answers;
    QStringList informed;
    QStringList shown;
    QStringList errors;
    // What the bookmark panels answer.
    std::optional<QString> bookmarkFile;
    std::optional<QString> bookmarkExport;
    // Where the last open panel for a moved destination started.
    QString locationStart;
};
