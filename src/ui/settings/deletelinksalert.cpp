/*
 * Builds the window-modal alert shown before a bulk deletion. It deletes nothing itself:
 * DeleteConfirmation ties the button to the typed word, a click on the button accepts the dialog,
 * and the caller asks confirmed() once it has finished.
 */
#include "ui/settings/deletelinksalert.h"

#include "ui/settings/deleteconfirmation.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DeleteLinksAlert::DeleteLinksAlert(qsizetype count, QWidget *parent)
    : QDialog(parent)
    , m_field(new QLineEdit)
    , m_delete(new QPushButton(u"Delete"_s))
    , m_confirmation(nullptr)
{
    // A count of 1 gives "Delete 1 checked link?" and 5 gives "Delete 5 checked links?", used as
    // both window title and heading.
    const QString message = u"Delete "_s + QString::number(count) +
                            (count == 1 ? u" checked link?"_s : u" checked links?"_s);
    setWindowTitle(message);
    setWindowModality(Qt::WindowModal);

    auto *layout = new QHBoxLayout(this);
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    layout->addLayout(column);
    auto *title = new QLabel(message);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    auto *informative =
        new QLabel(u"This removes the checked links from your Dodazev library and synchronized "
                   u"data. Destination files and websites are unaffected. Type delete to "
                   u"confirm."_s);
    informative->setWordWrap(true);
    informative->setFixedWidth(300);
    column->addWidget(informative);
    m_field->setPlaceholderText(u"Type delete"_s);
    m_field->setFixedSize(300, 24);
    column->addWidget(m_field);

    auto *buttons = new QDialogButtonBox;
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(m_delete, QDialogButtonBox::DestructiveRole);
    // Return confirms nothing: only a click on an enabled "Delete" does.
    for (QPushButton *button : {m_delete, cancel}) {
        // Push buttons in a dialog are auto-default unless told otherwise. Cancel is included so
        // that Return doesn't dismiss the alert either.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // A button with the destructive role triggers neither accepted nor rejected of the button box,
    // so its click is connected directly.
    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(buttons);
    m_confirmation = new DeleteConfirmation(m_field, m_delete, this);
    m_field->setFocus();
}

bool DeleteLinksAlert::confirmed() const
{
    // The text is tested besides the result, so accepting the dialog by another route than the
    // button doesn't count without the word.
    return result() == QDialog::Accepted && m_confirmation->isConfirmed();
}
