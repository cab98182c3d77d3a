#pragma once

#include <QDialog>

class DeleteConfirmation;
class QLineEdit;
class QPushButton;

// The warning before Vantles are deleted from the library: "Delete" works
// only once the user has typed "delete"; Escape cancels.
class DeleteLinksAlert : public QDialog {
    Q_OBJECT

public:
    DeleteLinksAlert(qsizetype count, QWidget *parent);

    QLineEdit *field() const { return m_field; }
    QPushButton *deleteButton() const { return m_delete; }
    // Answered with "Delete" while the field still says "delete".
    bool confirmed() const;

private:
    QLineEdit *m_field;
    QPushButton *m_delete;
    DeleteConfirmation *m_confirmation;
};
