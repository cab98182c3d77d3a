#pragma once

#include <QList>
#include <QString>

class DestinationParser;
class Dialogs;
class EditorForm;
class LibraryStore;
class Workspace;

// What the editor's Save does with its form: one destination is checked
// against the library (the duplicate alert) and added or written over the
// Vantle being edited; several are planned together (one question a
// collision) and then added and updated. Nothing is written before every
// question is answered.
class EditorSave {
public:
    enum class Outcome {
        Saved,
        // The destination does not parse: the user hears a beep and goes
        // back to the destination field.
        NotADestination,
        // Cancelled, or the existing Vantle was opened: the editor stays.
        StayOpen,
    };

    struct Services {
        LibraryStore &store;
        Dialogs &dialogs;
        Workspace &workspace;
        const DestinationParser &parser;
    };

    static Outcome run(EditorForm &form, Services services);

    // The tags field split at every comma, empty pieces dropped (the store
    // trims and normalises the rest).
    static QStringList tags(const QString &text);
};
