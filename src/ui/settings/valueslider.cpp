/*
 * Lets a QSlider, which counts in whole numbers, carry fractional values by multiplying by steps
 * on the way in and dividing on the way out.
 */
#include "ui/settings/valueslider.h"

#include <QSignalBlocker>

#include <cmath>

ValueSlider::ValueSlider(double minimum, double maximum, int width, QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(int(std::lround(minimum * steps)), int(std::lround(maximum * steps)));
    setSingleStep(int(steps));
    setPageStep(int(steps * 10));
    setFixedWidth(width);
    connect(this, &QSlider::valueChanged, this, [this] { Q_EMIT edited(value()); });
}

double ValueSlider::value() const
{
    return QSlider::value() / steps;
}

void ValueSlider::setValue(double value)
{
    // Keeps a value set through here from being reported as edited.
    const QSignalBlocker blocker(this);
    QSlider::setValue(int(std::lround(value * steps)));
}
