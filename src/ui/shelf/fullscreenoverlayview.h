#pragma once

#include <QColor>
#include <QGradientStops>
#include <QWidget>

#include <functional>

// The screen-filling backdrop of the overlay style: a diagonal gradient from
// the accent towards the appearance's base colour. A click on it dismisses
// the shelf.
class FullScreenOverlayView : public QWidget {
    Q_OBJECT

public:
    explicit FullScreenOverlayView(QWidget *parent = nullptr);

    void apply(const QColor &accent, double transparency, bool dark);
    double overlayOpacity() const { return m_opacity; }
    const QGradientStops &stops() const { return m_stops; }

    static QGradientStops gradientStops(const QColor &accent, double transparency, bool dark);

    std::function<void()> onDismiss;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QGradientStops m_stops;
    double m_opacity = 1;
};
