#pragma once

#include "core/editor/editorform.h"
#include "core/editor/editorsave.h"

#include <QDialog>

class ApplicationCatalog;
class EditorDropBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The window in which Vantles are added by hand (one or many at once) and in
// which one is edited. It shows an EditorForm, feeds it the user's edits and
// saves through EditorSave; it deletes itself when closed.
class AddEditorController : public QDialog {
    Q_OBJECT

public:
    struct Services {
        LibraryStore &store;
        Dialogs &dialogs;
        Workspace &workspace;
        const DestinationParser &parser;
        const ApplicationCatalog &applications;
    };

    AddEditorController(Services services, const QList<VantleCandidate> &candidates,
                        const std::optional<Vantle> &editing, QWidget *parent = nullptr);

    // Shown in front of `relativeTo` when that window is up, the focus in the
    // tags field for several destinations, else in the destination field.
    void showOver(QWidget *relativeTo);
    // Dropped or chosen destinations replace the current ones.
    void acceptDestinations(const QList<VantleCandidate> &candidates);
    void save();

    const EditorForm &form() const { return m_form; }
    QLineEdit *destinationField() const { return m_destination; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *tagsField() const { return m_tags; }
    QLineEdit *notesField() const { return m_notes; }
    QComboBox *openWithBox() const { return m_openWith; }
    QCheckBox *terminalCheck() const { return m_terminal; }
    QPushButton *saveButton() const { return m_save; }
    EditorDropBox *dropBox() const { return m_dropBox; }
    QLabel *summaryLabel() const { return m_summary; }
    QLabel *batchList() const { return m_batchList; }

Q_SIGNALS:
    // After a save reached the store, just before the window closes.
    void saved();

private:
    void build();
    void refresh();
    void refreshOpenWith();
    void chooseFile();
    void chooseApplication();

    Services m_services;
    EditorForm m_form;
    QLabel *m_summary = nullptr;
    EditorDropBox *m_dropBox = nullptr;
    QLabel *m_batchList = nullptr;
    QLineEdit *m_destination = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_openWith = nullptr;
    QCheckBox *m_terminal = nullptr;
    QLineEdit *m_tags = nullptr;
    QLineEdit *m_notes = nullptr;
    QPushButton *m_save = nullptr;
};
