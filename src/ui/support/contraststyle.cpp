/*
 * Wraps the application's widget style and paints over parts of it: most drawing goes on to the
 * wrapped style, and check boxes and radio buttons then get an outline on top. The outline's
 * colour is searched for by measuring contrast between palette colours, which rests on their
 * relative luminance. install puts the style in place and needs an existing QApplication.
 */
#include "ui/support/contraststyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

#include <cmath>

namespace {

double luminance(const QColor &color)
{
    // Undoes the sRGB curve, since the weights below apply to linear light. They add up to 1, so
    // black gives 0 and white 1.
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

QColor mixed(const QColor &from, const QColor &to, double amount)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * amount),
                            float(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            float(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

} // namespace

double ContrastStyle::contrast(const QColor &a, const QColor &b)
{
    // The 0.05 keeps the divisor above zero: black on white gives 1.05 / 0.05 = 21, and equal
    // colours give 1. The order of the two does not matter.
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

QColor ContrastStyle::controlBorder(const QPalette &palette, bool enabled)
{
    const QColor window = palette.color(QPalette::Window);
    // Taken from the Active group whatever the palette's current group is, so a disabled control
    // starts from the same text colour.
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    // Part of the way from the window towards the text: as little as reaches
    // 3:1 against both the window and the control's own base, a little more
    // when the control is on.
    QColor border = window;
    // With white window and base and black text, 0.40 gives about 2.8 and 0.45 about 3.35, so the
    // search stops at 0.45. If no step reaches 3.2 on both, the last one tried is used.
    for (double amount = 0.3; amount <= 1.0; amount += 0.05) {
        border = mixed(window, text, amount);
        if (contrast(border, window) >= 3.2 &&
            contrast(border, palette.color(QPalette::Base)) >= 3.2)
            break;
    }
    // A disabled control goes 60% of the way to that border, so it may fall below the contrast
    // sought above.
    return enabled ? border : mixed(window, border, 0.6);
}

void ContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
    if (element == PE_FrameFocusRect) {
        // The keyboard focus as a solid ring, not a faint tint.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 3, 3);
        painter->restore();
        return;
    }
    // The wrapped style draws first; otherwise its own indicator would cover the border.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
        return;
    const bool enabled = option->state.testFlag(State_Enabled);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, element == PE_IndicatorRadioButton);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(controlBorder(option->palette, enabled), 1));
    // Half a pixel inwards puts the 1-wide pen on pixel centres and keeps it inside the option's
    // rectangle.
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorRadioButton)
        painter->drawEllipse(box);
    else
        painter->drawRoundedRect(box, 1, 1);
    painter->restore();
}

void ContrastStyle::install()
{
    // Without a widget application there is no style to wrap, and a second call must not wrap this
    // style in itself.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) ||
        qobject_cast<ContrastStyle *>(QApplication::style()))
        return;
    // The proxy owns the style it wraps; the application owns the proxy.
    QApplication::setStyle(new ContrastStyle(QApplication::style()->name()));
}
