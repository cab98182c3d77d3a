/*
 * Paints a scrolling field of tiles by hand, without a widget for each tile. setLayout() brings
 * the geometry and the style, and the frames are flattened into one list whose positions double as
 * indexes into the displayed Vantles, which are read live from the content. Painting, hit testing
 * and scrolling share that list and the scroll offset, so they agree on where a tile is. Icons and
 * wrapped names are cached between paints. Mouse events end in the selection, the context menu
 * signal or onOpen.
 */
#include "ui/shelf/vantlecollectionview.h"

#include "core/shelf/shelfcontent.h"
#include "core/shelf/vantlelabellayout.h"
#include "core/support/textunits.h"
#include "ui/icons/iconsource.h"
#include "ui/icons/symbolcatalog.h"
#include "ui/shelf/qtfontmetrics.h"
#include "ui/support/plaintext.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cmath>

VantleCollectionView::VantleCollectionView(const ShelfContent &content, IconSource &icons,
                                           QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_content(content)
    , m_icons(icons)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The vertical scroll bar floats over the tiles, so the width the tiles
    // are laid out for never changes when it comes and goes.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlayBar = new QScrollBar(Qt::Vertical, this);
    m_overlayBar->hide();
    // The two bars drive each other. This does not loop, because setValue() with the value a bar
    // already has emits nothing. The view's own bar stays hidden but remains the one offset()
    // reads.
    connect(m_overlayBar, &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_overlayBar, &QScrollBar::setValue);
    // Without tracking, moves would arrive only while a button is held and there would be no
    // hover.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_TranslucentBackground);
    verticalScrollBar()->setSingleStep(24);
}

double VantleCollectionView::contentWidth() const
{
    // The view's own width: known before the view is first shown, when the
    // viewport has not been laid out yet.
    return width();
}

QScrollBar *VantleCollectionView::overlayScrollBar() const
{
    return m_overlayBar;
}

void VantleCollectionView::setLayout(ShelfGeometry geometry, bool showsGroups,
                                     QList<std::optional<QColor>> sectionTints,
                                     const VantleTilePainter::Style &style)
{
    // Compared before m_style is replaced below. A cached icon does not record the size it was
    // drawn at, so isFor() could not tell that a new size makes it stale.
    const bool restyled =
        style.labelFont != m_style.labelFont || style.iconSize != m_style.iconSize ||
        style.palette.accent != m_style.palette.accent || style.compact != m_style.compact;
    m_geometry = std::move(geometry);
    // Sections of 3 and 2 tiles become indexes 0 to 2 and 3 to 4, so index 3 is the first tile of
    // the second section.
    m_frames.clear();
    for (const QList<QRectF> &section : std::as_const(m_geometry.frames))
        m_frames.insert(m_frames.end(), section.cbegin(), section.cend());
    m_showsGroups = showsGroups;
    m_sectionTints = std::move(sectionTints);
    // The first frame stands for all of them: names are wrapped for one cell width.
    const double cellWidth = m_frames.empty() ? 1 : m_frames.front().width();
    // Wrapped names hold while the font and the cell width do (a keystroke
    // keeps both).
    if (!m_labelMetrics || style.labelFont != m_style.labelFont || cellWidth != m_cellWidth) {
        m_labelMetrics.emplace(style.labelFont);
        m_cellWidth = cellWidth;
        m_wrapCache.clear();
    }
    m_style = style;
    if (restyled)
        m_iconCache.clear();
    // The selection is kept by position, not by Vantle, and dropped when the new layout has no
    // tile there.
    if (m_selection && *m_selection >= qsizetype(m_frames.size()))
        m_selection.reset();
    // The old indexes may now mean other tiles: a button held across a new layout opens nothing on
    // release.
    m_pressed.reset();
    m_hovered.reset();
    updateScrollBars();
    viewport()->update();
}

void VantleCollectionView::updateScrollBars()
{
    const QSize view = viewport()->size();
    // A content height of 1000.2 in a viewport of 400 rounds up to 1001 and gives a range of 601,
    // so the last fraction of a pixel can be reached. Content that fits gives 0, which hides the
    // floating bar.
    const int range = std::max(0, int(std::ceil(m_geometry.size.height())) - view.height());
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setRange(0, range);
    m_overlayBar->setPageStep(view.height());
    m_overlayBar->setSingleStep(verticalScrollBar()->singleStep());
    m_overlayBar->setRange(0, range);
    // Copied after both ranges are set, since setRange() may have pulled the view's own value back
    // into the new range.
    m_overlayBar->setValue(verticalScrollBar()->value());
    constexpr int barWidth = 9;
    m_overlayBar->setGeometry(width() - barWidth, 0, barWidth, view.height());
    m_overlayBar->setVisible(range > 0);
    m_overlayBar->raise();
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setRange(
        0, std::max(0, int(std::ceil(m_geometry.size.width())) - view.width()));
}

QPoint VantleCollectionView::offset() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void VantleCollectionView::setSelection(std::optional<qsizetype> index)
{
    // An index outside the layout counts as no selection.
    if (index && (*index < 0 || *index >= qsizetype(m_frames.size())))
        index.reset();
    if (index == m_selection)
        return;
    m_selection = index;
    viewport()->update();
    // Told only after m_selection has changed, because the rows' selected callback reads that
    // member.
    PaintedListAccessible::selectionChanged(this,
                                            index ? std::optional<int>(int(*index)) : std::nullopt);
}

PaintedListAccessible::Rows VantleCollectionView::accessibleRows() const
{
    // The callbacks capture this view and read its state when called, so they follow later changes
    // but must not be called once the view is gone.
    return {
        .count = [this] { return int(m_content.displayedCount()); },
        .name =
            [this](int i) { return TextUnits::boundedPrefix(m_content.displayedVantle(i).name); },
        .description = [this](int i) { return m_content.displayedVantle(i).kind.label(); },
        .rect =
            [this](int i) {
                const QRect tile = visualRect(i);
                return QRect(viewport()->mapToGlobal(tile.topLeft()), tile.size());
            },
        .selected = [this]() -> std::optional<int> {
            return m_selection ? std::optional<int>(int(*m_selection)) : std::nullopt;
        },
    };
}

void VantleCollectionView::scrollToItem(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_frames.size()))
        return;
    const QRectF frame = m_frames[size_t(index)];
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    // Scrolls just far enough to show the tile. With a viewport of 400 scrolled to 100, a tile
    // from 480 to 560 ends below 500, so the value becomes 160. Rounding outwards keeps a
    // fractional edge in sight.
    if (frame.top() < top)
        verticalScrollBar()->setValue(int(std::floor(frame.top())));
    else if (frame.bottom() > top + height)
        verticalScrollBar()->setValue(int(std::ceil(frame.bottom())) - height);
}

void VantleCollectionView::clearHover()
{
    if (!m_hovered)
        return;
    m_hovered.reset();
    viewport()->update();
}

std::optional<qsizetype> VantleCollectionView::itemAt(const QPoint &point) const
{
    const QPointF content = QPointF(point + offset());
    // Frames are in rows from top to bottom: skip the rows above the point.
    const auto first =
        std::partition_point(m_frames.cbegin(), m_frames.cend(),
                             [&](const QRectF &f) { return f.bottom() < content.y(); });
    // Ends at the first frame that starts below the point, so little more than one row is tested.
    // A point in a gap between tiles finds nothing.
    for (auto it = first; it != m_frames.cend() && it->top() <= content.y(); ++it) {
        if (it->contains(content))
            return qsizetype(it - m_frames.cbegin());
    }
    return std::nullopt;
}

QRect VantleCollectionView::visualRect(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(m_frames.size()))
        return {};
    // Rounded outwards to whole pixels, so the rectangle covers the full frame.
    return m_frames[size_t(index)].translated(-QPointF(offset())).toAlignedRect();
}

void VantleCollectionView::reloadIcons()
{
    m_iconCache.clear();
    viewport()->update();
}

void VantleCollectionView::reloadIcon(const QUuid &id)
{
    // Arrivals in one turn of the event loop share one repaint.
    if (m_iconCache.remove(id))
        viewport()->update();
}

bool VantleCollectionView::CachedIcon::isFor(const Vantle &vantle, const QColor &wanted) const
{
    // Copies of one QByteArray share their buffer, so equal pointers settle the matter without
    // reading the image data. The bytes are compared only when the buffers differ, and two absent
    // values count as equal.
    const auto sameData = [](const std::optional<QByteArray> &a,
                             const std::optional<QByteArray> &b) {
        return a.has_value() == b.has_value() &&
               (!a || a->constData() == b->constData() || *a == *b);
    };
    return tint == wanted && kind == vantle.kind && target == vantle.target &&
           symbol == vantle.customSymbolName && sameData(data, vantle.customIconData);
}

QImage VantleCollectionView::iconFor(const Vantle &vantle)
{
    const QColor tint = VantleTilePainter::tint(vantle, m_style.palette);
    // An entry counts only while the Vantle and the tint still match it; otherwise the insert
    // below replaces it. An image that changes in the icon source alone goes unnoticed here, which
    // is why reloadIcon() has to remove the entry.
    if (const auto found = m_iconCache.constFind(vantle.id);
        found != m_iconCache.cend() && found->isFor(vantle, tint))
        return found->image;
    const IconSource::Icon icon = m_icons.icon(vantle, m_style.iconSize, devicePixelRatioF());
    // Only template images take the tint; others keep their own colours.
    QImage image = icon.isTemplate ? SymbolCatalog::tinted(icon.image, tint) : icon.image;
    m_iconCache.insert(vantle.id,
                       CachedIcon{tint, vantle.target, vantle.kind, vantle.customIconData,
                                  vantle.customSymbolName, image});
    return image;
}

const QString &VantleCollectionView::wrappedName(const QString &name)
{
    // Keyed by what the label shows: a long name is not hashed whole at every paint.
    const QString shown = TextUnits::boundedPrefix(name);
    // Needs the metrics from setLayout(), which also supplies the frames without which no name is
    // painted. A cell 120 wide wraps at 104, and the width never falls below 1. The returned
    // reference points into the hash, so use or copy it before the next insert or clear.
    auto found = m_wrapCache.find(shown);
    if (found == m_wrapCache.end())
        found = m_wrapCache.insert(
            shown,
            VantleLabelLayout::wrap(shown, std::max(m_cellWidth - 16, 1.0), *m_labelMetrics));
    return *found;
}

void VantleCollectionView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPoint shift = offset();
    // Painting happens in content coordinates: when scrolled down by 300, a dirty strip from 0 to
    // 50 covers content from 300 to 350.
    const QRectF visible = QRectF(event->rect()).translated(QPointF(shift));
    painter.translate(-QPointF(shift));

    if (m_showsGroups) {
        for (qsizetype s = 0; s < m_geometry.headers.size(); ++s) {
            const QRectF header = m_geometry.headers[s];
            // An empty rectangle intersects nothing, so a header without height is let through to
            // paintHeader() instead of being skipped as out of sight.
            if (!header.intersects(visible) && header.height() > 0)
                continue;
            // The layout may hold more headers than the content has groups or the list has tints;
            // those get an empty title or no tint.
            VantleTilePainter::paintHeader(
                painter, header,
                s < m_content.groupCount() ? TextUnits::boundedPrefix(m_content.groupTitle(s))
                                           : QString(),
                s < m_sectionTints.size() ? m_sectionTints[s] : std::nullopt, m_geometry.labelWidth,
                m_style);
        }
    }

    const auto first =
        std::partition_point(m_frames.cbegin(), m_frames.cend(),
                             [&](const QRectF &f) { return f.bottom() < visible.top(); });
    const qsizetype shown = m_content.displayedCount();
    for (auto it = first; it != m_frames.cend() && it->top() <= visible.bottom(); ++it) {
        const qsizetype index = it - m_frames.cbegin();
        // The frames date from the last setLayout() while the content is read live, so there may
        // be fewer Vantles than frames; the surplus frames stay blank.
        if (index >= shown || !it->intersects(visible))
            continue;
        const Vantle &vantle = m_content.displayedVantle(index);
        VantleTilePainter::Tile tile{
            .wrappedName =
                m_style.compact ? TextUnits::boundedPrefix(vantle.name) : wrappedName(vantle.name),
            .typeLabel = vantle.kind.label(),
            .icon = iconFor(vantle),
            .hovered = m_hovered == index,
            .selected = m_selection == index,
        };
        VantleTilePainter::paintTile(painter, *it, tile, m_style);
    }
    if (hasFocus()) {
        // Reached with Tab: the tiles as a whole show that they hold the keys.
        painter.resetTransform();
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath ring;
        // Drawn in viewport coordinates, so the ring stays put while the tiles scroll. The pen of
        // 2 reaches 1 to each side of the path, and the inset of 1.5 keeps it inside the edge.
        ring.addRoundedRect(QRectF(viewport()->rect()).adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
        painter.strokePath(ring, QPen(m_style.palette.accent, 2));
    }
}

void VantleCollectionView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // paintEvent() draws the ring by hasFocus(), so a change of focus needs a repaint.
    viewport()->update();
}

void VantleCollectionView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void VantleCollectionView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // A change of height alone needs no new layout. m_lastWidth starts at -1, so the first resize
    // always signals.
    if (width() != m_lastWidth) {
        m_lastWidth = width();
        Q_EMIT contentWidthChanged();
    }
}

void VantleCollectionView::scrollContentsBy(int, int)
{
    viewport()->update();
    // Scrolling moves the tiles under a resting pointer without any mouse event, so the hover is
    // worked out again here.
    refreshHover(viewport()->mapFromGlobal(QCursor::pos()));
}

bool VantleCollectionView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<qsizetype> index = itemAt(help->pos());
        // The tile may be left over from a layout with more Vantles than the content has now.
        if (index && *index < m_content.displayedCount())
            QToolTip::showText(
                help->globalPos(),
                PlainText::toolTip(VantleTilePainter::toolTip(m_content.displayedVantle(*index))),
                viewport(), visualRect(*index));
        else
            QToolTip::hideText();
        return true;
    }
    case QEvent::Leave: clearHover(); break;
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void VantleCollectionView::refreshHover(const QPoint &point)
{
    std::optional<qsizetype> hovered;
    // Before the native window exists its handle is null, and so is the focus window when no
    // window of the application has the focus; without the first test the two would compare equal.
    const bool key =
        window()->windowHandle() && window()->windowHandle() == QGuiApplication::focusWindow();
    // After a scroll the pointer may be outside the viewport, where itemAt() could still find a
    // tile that is out of sight.
    if (key && viewport()->rect().contains(point))
        hovered = itemAt(point);
    // Moves within one tile end here without a repaint.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    viewport()->update();
}

void VantleCollectionView::mouseMoveEvent(QMouseEvent *event)
{
    refreshHover(event->position().toPoint());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void VantleCollectionView::mousePressEvent(QMouseEvent *event)
{
    const std::optional<qsizetype> index = itemAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // No tile, no menu.
        if (index) {
            // Selected before the signal, so a receiver already finds the tile as the selection.
            setSelection(index);
            Q_EMIT contextMenuRequested(*index, event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A press between tiles clears the selection and leaves nothing for the release to open.
    setSelection(index);
    m_pressed = index;
}

void VantleCollectionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Taken and cleared before onOpen runs, so one press opens at most once. Pressing tile 4 and
    // letting go over tile 5 opens neither.
    const std::optional<qsizetype> pressed = std::exchange(m_pressed, std::nullopt);
    if (pressed && itemAt(event->position().toPoint()) == pressed && onOpen)
        onOpen(*pressed, event->modifiers().testFlag(Qt::AltModifier));
}
