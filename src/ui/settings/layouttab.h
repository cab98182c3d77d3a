#pragma once

#include <QWidget>

class Preferences;
class QCheckBox;
class QComboBox;
class QLabel;
class ValueSlider;

// The Layout tab: presentation, arrangement and sizing of the shelf, its
// spacing and icon sizes, and the labels' font.
class LayoutTab : public QWidget {
    Q_OBJECT

public:
    explicit LayoutTab(Preferences &preferences, QWidget *parent = nullptr);

    void sync();

private:
    // A slider with the label that shows its value.
    struct LabelledSlider {
        ValueSlider *slider;
        QLabel *label;
    };
    LabelledSlider labelledSlider(double minimum, double maximum);
    void iconSizeChanged(double value, bool list);
    void fontScaleChanged(double value);

    Preferences &m_preferences;
    QComboBox *m_presentation;
    QComboBox *m_arrangement;
    QComboBox *m_sizing;
    QCheckBox *m_typeLabel;
    ValueSlider *m_horizontal;
    ValueSlider *m_vertical;
    LabelledSlider m_matrixSize;
    LabelledSlider m_listSize;
    QComboBox *m_font;
    LabelledSlider m_fontScale;
};
