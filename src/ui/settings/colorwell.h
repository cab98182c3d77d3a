#pragma once

#include <QColor>
#include <QPushButton>

// A button filled with a colour; clicking it opens the colour dialog, and a
// colour chosen there becomes the well's and is announced.
class ColorWell : public QPushButton {
    Q_OBJECT

public:
    ColorWell(QSize size, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // Shows `color` without announcing it.
    void setColor(const QColor &color);
    // What the dialog does with the user's choice.
    void choose(const QColor &color);

Q_SIGNALS:
    void colorChosen(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openDialog();

    QColor m_color = Qt::blue;
};
