#pragma once

#include "core/model/vantle.h"
#include "core/shelf/shelfgeometry.h"
#include "ui/shelf/qtfontmetrics.h"
#include "ui/shelf/vantletilepainter.h"
#include "ui/support/paintedlistaccessible.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QScrollBar>

#include <functional>
#include <optional>
#include <vector>

class IconSource;
class ShelfContent;

// The shelf's tiles: one painted, scrolling view that draws only the tiles in
// sight, at the frames of the stored geometry, with section headers behind
// them, the hover, one selection and tool tips.
class VantleCollectionView : public QAbstractScrollArea {
    Q_OBJECT

public:
    VantleCollectionView(const ShelfContent &content, IconSource &icons, QWidget *parent = nullptr);

    // A new layout: the geometry, whether its sections are shown with
    // headers, each section's tint, and how tiles look. Clears the hover.
    void setLayout(ShelfGeometry geometry, bool showsGroups,
                   QList<std::optional<QColor>> sectionTints,
                   const VantleTilePainter::Style &style);
    const ShelfGeometry &layoutGeometry() const { return m_geometry; }
    const VantleTilePainter::Style &tileStyle() const { return m_style; }
    const QList<std::optional<QColor>> &sectionTints() const { return m_sectionTints; }

    // The width a layout should be computed for.
    double contentWidth() const;
    // The vertical scroll bar shown over the tiles (it drives the view's own).
    QScrollBar *overlayScrollBar() const;

    // Index into the shown Vantles.
    std::optional<qsizetype> selection() const { return m_selection; }
    // The tiles as a screen reader reads them: each named, with its kind.
    PaintedListAccessible::Rows accessibleRows() const;
    void setSelection(std::optional<qsizetype> index);
    void scrollToItem(qsizetype index);
    void clearHover();
    // The tile under a point of the viewport.
    std::optional<qsizetype> itemAt(const QPoint &point) const;
    // A tile's frame in viewport coordinates.
    QRect visualRect(qsizetype index) const;
    // Forgets drawn icons (a Vantle's icon changed).
    void reloadIcons();
    void reloadIcon(const QUuid &id);

    // A release inside the pressed tile; keepVisible when Alt was held.
    std::function<void(qsizetype index, bool keepVisible)> onOpen;
Q_SIGNALS:
    void contentWidthChanged();
    // A secondary click on a tile (now the selection).
    void contextMenuRequested(qsizetype index, const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateScrollBars();
    void refreshHover(const QPoint &point);
    QPoint offset() const;
    QImage iconFor(const Vantle &vantle);
    const QString &wrappedName(const QString &name);

    const ShelfContent &m_content;
    IconSource &m_icons;
    ShelfGeometry m_geometry;
    // The frames flattened in display order: they match the shown Vantles.
    std::vector<QRectF> m_frames;
    bool m_showsGroups = false;
    QList<std::optional<QColor>> m_sectionTints;
    VantleTilePainter::Style m_style;
    std::optional<qsizetype> m_selection;
    std::optional<qsizetype> m_hovered;
    std::optional<qsizetype> m_pressed;
    // A tile's icon, with what it was made from: an edit of the Vantle or of
    // its tint makes a new one.
    struct CachedIcon {
        QColor tint;
        QString target;
        VantleKind kind = VantleKind::Unknown;
        std::optional<QByteArray> data;
        std::optional<QString> symbol;
        QImage image;

        bool isFor(const Vantle &vantle, const QColor &wanted) const;
    };
    QHash<QUuid, CachedIcon> m_iconCache;
    // Names wrapped for the current cell width with the label font.
    QHash<QString, QString> m_wrapCache;
    std::optional<QtFontMetrics> m_labelMetrics;
    double m_cellWidth = 1;
    int m_lastWidth = -1;
    QScrollBar *m_overlayBar = nullptr;
};
