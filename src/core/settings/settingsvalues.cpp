/*
 * Rounds slider positions for storage, but cuts stored values for display.
 */
#include "core/settings/settingsvalues.h"

#include <cmath>

using namespace Qt::StringLiterals;

double SettingsValues::rounded(double sliderValue)
{
    return std::round(sliderValue);
}

double SettingsValues::labelScale(double sliderPercent)
{
    return rounded(sliderPercent) / 100.0;
}

QString SettingsValues::points(double value)
{
    return QString::number(whole(value)) + u" pt"_s;
}

QString SettingsValues::percent(double value)
{
    return QString::number(whole(value)) + u'%';
}

qint64 SettingsValues::whole(double value)
{
    // The slack follows the sign: 28.999999999999996 reads 29 and its negative -29, while 28.9
    // still reads 28.
    constexpr double slack = 1e-9;
    return static_cast<qint64>(std::trunc(value + (value < 0 ? -slack : slack)));
}
