#pragma once

#include <QWidget>

class ColorWell;
class Preferences;
class QLabel;
class ValueSlider;

// The Appearance tab: light or dark, the visual style, the accent colour, the
// panes' transparency and the tray icon.
class AppearanceTab : public QWidget {
    Q_OBJECT

public:
    explicit AppearanceTab(Preferences &preferences, QWidget *parent = nullptr);

    void sync();

private:
    void transparencyChanged(double value);

    Preferences &m_preferences;
    ColorWell *m_accent;
    ValueSlider *m_transparency;
    QLabel *m_transparencyLabel;
};
