/*
 * Lays out a small dialog as one column of centred labels above a Close button. The texts for
 * version and licence come from the static methods, so they can be had without building the
 * dialog.
 */
#include "ui/help/aboutbox.h"

#include "ui/settings/settingsform.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Plain text keeps markup in the string from being interpreted, and the mouse can select the text
// for copying. The label has no parent here: the layout it is added to gives it one, and with that
// an owner.
QLabel *centredLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"About Dodazev"_s);
    setAccessibleName(u"About Dodazev"_s);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(32, 24, 32, 18);
    stack->setSpacing(8);

    QLabel *name = centredLabel(u"Dodazev"_s);
    QFont nameFont = name->font();
    SettingsForm::setPointSize(nameFont, 18);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    stack->addWidget(name);
    QLabel *shownVersion = centredLabel(u"Version "_s + version());
    shownVersion->setObjectName(u"version"_s);
    stack->addWidget(shownVersion);
    stack->addSpacing(6);
    stack->addWidget(centredLabel(u"A keyboard-first launcher of saved destinations."_s));
    stack->addSpacing(6);
    QLabel *shownLicence = centredLabel(licence());
    shownLicence->setObjectName(u"licence"_s);
    shownLicence->setForegroundRole(QPalette::PlaceholderText);
    stack->addWidget(shownLicence);
    stack->addSpacing(10);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so pressing it arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    stack->addWidget(buttons);
    // Room for the whole title in the window's frame, whatever the font.
    setMinimumWidth(std::max(380, fontMetrics().horizontalAdvance(windowTitle()) * 3));
}

QString AboutBox::version()
{
    // QStringLiteral works at compile time, so DODAZEV_VERSION must expand to a quoted string
    // literal.
    return QStringLiteral(DODAZEV_VERSION);
}

QString AboutBox::licence()
{
    return u"Copyright © 2026 the Dodazev developers. All rights reserved."_s;
}
