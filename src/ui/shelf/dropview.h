#pragma once

#include "core/model/vantlecandidate.h"
#include "core/store/settingenumerations.h"
#include "ui/shelf/palette.h"

#include <QBrush>
#include <QWidget>

#include <functional>
#include <optional>

// The shelf window's content: rounded to the style's radius, the cleaner
// style's surface gradient, and the highlight while a usable drag is over it.
class DropView : public QWidget {
    Q_OBJECT

public:
    explicit DropView(QWidget *parent = nullptr);

    void applySurface(VisualStyle style, const Palette &palette);
    // Without a compositor nothing behind the window shows through: a brush
    // painted under the panes stands in for what would be seen.
    void setBase(const std::optional<QBrush> &base);
    // Pressing at an edge resizes the window when this is on.
    void setResizable(bool resizable) { m_resizable = resizable; }
    void setCornerRadius(double radius);
    double cornerRadius() const { return m_radius; }
    void setHighlighted(bool highlighted);

    std::function<void(const QList<VantleCandidate> &candidates, bool quick)> dropHandler;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Qt::Edges edgesAt(const QPoint &point) const;

    Palette m_palette;
    std::optional<QBrush> m_base;
    bool m_resizable = true;
    bool m_surface = false;
    bool m_highlighted = false;
    double m_radius = 14;
};
