#pragma once

#include "core/store/settingenumerations.h"
#include "ui/shelf/palette.h"

#include <QGradientStops>
#include <QPointF>
#include <QWidget>

enum class PaneKind { Toolbar, Sidebar, Content };

// The background of one shelf pane: the style's tint gradient at the frame's
// opacity, clipped to the window's rounded corners. Clicks go through it.
class PaneBackdropView : public QWidget {
    Q_OBJECT

public:
    struct Tint {
        QGradientStops stops;
        // In the unit square, y downwards.
        QPointF start{0, 0};
        QPointF end{1, 1};
        double opacity = 0; // 0: the pane is hidden
    };

    explicit PaneBackdropView(QWidget *parent = nullptr);

    void apply(PaneKind kind, const Palette &palette, double transparency, VisualStyle style);
    // Corner radii: the window's, and the pane's own (cleaner style).
    void setCornerRadii(double window, double pane);
    const Tint &tint() const { return m_tint; }

    static Tint tintFor(PaneKind kind, const Palette &palette, double transparency,
                        VisualStyle style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Tint m_tint;
    double m_windowRadius = 0;
    double m_paneRadius = 0;
};
