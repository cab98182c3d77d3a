#pragma once

#include <QSlider>

// A continuous horizontal slider over a range of decimals: a position between
// whole numbers (47.6) is a value of its own, as the settings' rounding rules
// expect. `edited` announces the user's moves only, never `setValue`.
class ValueSlider : public QSlider {
    Q_OBJECT

public:
    ValueSlider(double minimum, double maximum, int width, QWidget *parent = nullptr);

    double value() const;
    void setValue(double value);

Q_SIGNALS:
    void edited(double value);

private:
    static constexpr double steps = 10; // positions per unit
};
