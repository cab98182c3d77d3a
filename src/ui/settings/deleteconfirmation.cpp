/*
 * Compares the field's text with the word on each change and sets the button accordingly, once in
 * the constructor too, so the button's first state already fits the text.
 */
#include "ui/settings/deleteconfirmation.h"

#include <QLineEdit>
#include <QPushButton>

DeleteConfirmation::DeleteConfirmation(QLineEdit *field, QPushButton *deleteButton, QObject *parent)
    : QObject(parent)
    , m_field(field)
    , m_deleteButton(deleteButton)
{
    connect(field, &QLineEdit::textChanged, this, &DeleteConfirmation::textChanged);
    textChanged();
}

bool DeleteConfirmation::isConfirmed() const
{
    return m_field->text() == QLatin1String("delete");
}

void DeleteConfirmation::textChanged()
{
    if (m_deleteButton)
        m_deleteButton->setEnabled(isConfirmed());
}
