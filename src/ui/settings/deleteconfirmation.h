#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QPushButton;

// Keeps an alert's "Delete" button enabled exactly while its field holds the
// word "delete" (as typed: no trimming, no other case).
class DeleteConfirmation : public QObject {
    Q_OBJECT

public:
    DeleteConfirmation(QLineEdit *field, QPushButton *deleteButton, QObject *parent = nullptr);

    bool isConfirmed() const;

private:
    void textChanged();

    QLineEdit *m_field;
    QPointer<QPushButton> m_deleteButton;
};
