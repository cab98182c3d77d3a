/*
 * Draws a push button as a colour swatch and opens a colour dialog when it is clicked. The
 * dialog's answer goes through choose(), which stores it with setColor() and then announces it,
 * while setColor() alone stays silent.
 */
#include "ui/settings/colorwell.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

ColorWell::ColorWell(QSize size, QWidget *parent)
    : QPushButton(parent)
{
    setFixedSize(size);
    connect(this, &QPushButton::clicked, this, &ColorWell::openDialog);
}

void ColorWell::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorWell::choose(const QColor &color)
{
    if (!color.isValid())
        return;
    setColor(color);
    // Sent even if the colour equals the old one, where setColor() returns early, so confirming
    // the shown colour still reaches listeners.
    Q_EMIT colorChosen(color);
}

void ColorWell::openDialog()
{
    auto *dialog = new QColorDialog(m_color, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, &ColorWell::choose);
    dialog->open();
}

void ColorWell::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(m_color);
    painter.drawRoundedRect(QRectF(rect()).adjusted(5, 5, -5, -5), 3, 3);
}
