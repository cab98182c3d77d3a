#pragma once

#include <QString>

// How the settings window turns slider positions into stored values and
// stored values into the texts beside the sliders.
class SettingsValues {
public:
    // Icon sizes and the label scale are whole numbers: halves go away from zero.
    static double rounded(double sliderValue);
    // The label scale stored for a slider position in percent: 92.5 gives 0.93.
    static double labelScale(double sliderPercent);
    // "30 pt" and "12%": the value cut to a whole number.
    static QString points(double value);
    static QString percent(double value);

private:
    // Cut toward zero, after forgiving the last bits of a product such as
    // 0.29 × 100 (28.999…), which must read 29.
    static qint64 whole(double value);
};
