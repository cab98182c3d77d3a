#pragma once

#include "core/model/vantlecandidate.h"
#include "core/store/settingenumerations.h"
#include "ui/shelf/palette.h"

#include <QWidget>

#include <functional>

// The shelf window's content: rounded to the style's radius, the cleaner
// style's surface gradient, and the highlight while a usable drag is over it.
class DropView : public QWidget {
    Q_OBJECT

public:
    explicit DropView(QWidget *parent = nullptr);

    void applySurface(VisualStyle style, const Palette &palette);
    // Without a compositor nothing behind the window shows through: the
    // window's own colour is painted under the panes.
    void setOpaqueBase(bool opaque);
    void setCornerRadius(double radius);
    double cornerRadius() const { return m_radius; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    bool showsSurface() const { return m_surface; }

    std::function<void(const QList<VantleCandidate> &candidates, bool quick)> dropHandler;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Palette m_palette;
    bool m_surface = false;
    bool m_opaque = false;
    bool m_highlighted = false;
    double m_radius = 14;
};
