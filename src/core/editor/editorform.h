#pragma once

#include "core/model/vantle.h"
#include "core/model/vantlecandidate.h"
#include "core/ports/applicationcatalog.h"

#include <QList>
#include <QString>

#include <optional>

class DestinationParser;

// What the add and edit editor shows and what a save will write, without any
// window: the destinations, the texts of the fields, the "Open in" choices and
// the folder option. The window shows it and feeds it the user's edits.
class EditorForm {
public:
    struct OpenWithItem {
        QString title;
        // None for "Default app".
        std::optional<QString> path;
        friend bool operator==(const OpenWithItem &, const OpenWithItem &) = default;
    };

    EditorForm(const DestinationParser &parser, const ApplicationCatalog &applications,
               QList<VantleCandidate> candidates, std::optional<Vantle> editing);

    // Fixed when the editor opens: "Add Vantle" or "Edit Vantle".
    const QString &title() const { return m_title; }
    const QList<VantleCandidate> &candidates() const { return m_candidates; }
    const std::optional<Vantle> &editing() const { return m_editing; }
    bool isBatch() const { return m_candidates.size() > 1; }

    QString summary() const;
    QString saveTitle() const;
    // One line a destination: its name, " — ", its target.
    QString batchText() const;

    QString destination;
    QString name;
    QString tags;
    QString notes;
    bool fieldsEnabled() const { return !isBatch(); }

    const QList<OpenWithItem> &openWith() const { return m_openWith; }
    qsizetype selectedApplication() const { return m_selected; }
    std::optional<QString> selectedApplicationPath() const;
    void selectApplication(qsizetype index);
    bool openWithEnabled() const { return !m_terminalOn; }
    bool terminalEnabled() const { return m_terminalEnabled; }
    bool terminalOn() const { return m_terminalOn; }
    void setTerminalOn(bool on);
    // "Choose App…": appended (even when listed already) and selected; the
    // folder option goes off.
    void chooseApplication(const QString &path);

    // Dropped or chosen destinations replace the current ones; an edit turns
    // into an add.
    void accept(const QList<VantleCandidate> &candidates);
    // The destination field was edited: the name follows it, until the user
    // writes a name of their own (and again once they empty the field).
    void destinationEdited(const QString &text);
    void nameEdited(const QString &text);

private:
    void populate();
    void rebuildOpenWith(const std::optional<QString> &keep);
    static QString displayName(const QString &path);

    const DestinationParser &m_parser;
    const ApplicationCatalog &m_applications;
    QString m_title;
    QList<VantleCandidate> m_candidates;
    std::optional<Vantle> m_editing;
    QList<OpenWithItem> m_openWith;
    qsizetype m_selected = 0;
    bool m_terminalEnabled = false;
    bool m_terminalOn = false;
    // A Vantle being edited keeps the name it has.
    bool m_nameFollows = true;
};
