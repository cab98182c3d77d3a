#pragma once

#include "core/model/vantlecandidate.h"
#include "core/store/settingenumerations.h"
#include "ui/shelf/palette.h"

#include <QBrush>
#include <QWidget>

#include <optional>

class DestinationParser;
class QMimeData;

// The shelf window's content: rounded to the style's radius, the cleaner
// style's surface gradient, and the highlight while a usable drag is over it.
// Files, links and text dragged anywhere onto the shelf but the filter field
// arrive here; a drag is taken only when it yields a destination.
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
    bool isHighlighted() const { return m_highlighted; }
    // What turns dragged data into destinations; without one, no drag is taken.
    void setParser(const DestinationParser *parser) { m_parser = parser; }

Q_SIGNALS:
    // Quick when Alt was held at the moment of the drop.
    void dropped(const QList<VantleCandidate> &candidates, bool quick);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Qt::Edges edgesAt(const QPoint &point) const;
    QList<VantleCandidate> candidates(const QMimeData *dragged) const;

    const DestinationParser *m_parser = nullptr;
    Palette m_palette;
    std::optional<QBrush> m_base;
    bool m_resizable = true;
    bool m_surface = false;
    bool m_highlighted = false;
    double m_radius = 14;
};
