/*
 * Paints a scrollable list of entries and lets the mouse, the keys and a screen reader work with
 * it. setEntries() computes the top of each row once; rowRect() shifts it by the scroll value, and
 * painting, hit testing, tooltips and accessibility all take their rectangles from there. Three
 * row numbers are kept apart: the selected row that the arrows move, the current row that was
 * chosen, and the tinted row, which changes only in setEntries(). Choosing a row ends in
 * rowChosen().
 */
#include "ui/shelf/shelfsidebarview.h"

#include "core/support/textunits.h"
#include "ui/icons/symbolcatalog.h"
#include "ui/support/plaintext.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

ShelfSidebarView::ShelfSidebarView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    m_font.setPixelSize(12);
}

double ShelfSidebarView::rowHeight(const SidebarEntry &entry)
{
    return entry.category == SidebarEntry::Category::Separator ? 10 : 24;
}

void ShelfSidebarView::setEntries(QList<SidebarEntry> entries, std::optional<qsizetype> current,
                                  const Palette &palette, const QColor &secondary)
{
    m_entries = std::move(entries);
    m_tops.clear();
    // Tops are offsets in the unscrolled list: a row of 24, a separator of 10 and another row of
    // 24 get 0, 24 and 34, and the height is 58.
    double y = 0;
    for (const SidebarEntry &entry : std::as_const(m_entries)) {
        m_tops << y;
        y += rowHeight(entry);
    }
    m_height = y;
    // Translates a screen reader's index into a row: with five entries and a separator at row 2 it
    // holds 0, 1, 3, 4, so index 2 is row 3.
    m_readRows.clear();
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].category != SidebarEntry::Category::Separator)
            m_readRows << row;
    }
    // The old numbers point into the previous list, so all three are replaced, even if the arrows
    // had moved the selection away from the current row.
    m_selected = current;
    m_current = current;
    m_tinted = current;
    m_palette = palette;
    m_secondary = secondary;
    // Needs the new m_height. Setting a smaller range also pulls the scroll value back into it.
    updateScrollBars();
    viewport()->update();
    PaintedListAccessible::rowsChanged(this);
}

QRect ShelfSidebarView::rowRect(qsizetype row) const
{
    // A row out of range gets an empty rectangle instead of an invalid list access.
    if (row < 0 || row >= m_entries.size())
        return {};
    return QRectF(0, m_tops[row] - verticalScrollBar()->value(), viewport()->width(),
                  rowHeight(m_entries[row]))
        .toRect();
}

// Separators count as hits too, so the callers check the category themselves. A point below the
// last row gives nothing.
std::optional<qsizetype> ShelfSidebarView::rowAt(const QPoint &point) const
{
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (rowRect(row).contains(point))
            return row;
    }
    return std::nullopt;
}

void ShelfSidebarView::updateScrollBars()
{
    verticalScrollBar()->setPageStep(viewport()->height());
    // Entries 300 high in a viewport of 200 give a range of 0 to 100; when they all fit, the range
    // is 0 to 0 and the bar can hide.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_height)) - viewport()->height()));
}

void ShelfSidebarView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only the scroll range depends on the view's size; the tops stay valid because row heights
    // are fixed.
    updateScrollBars();
}

void ShelfSidebarView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        const QRectF rect = rowRect(row);
        if (!rect.intersects(viewport()->rect()))
            continue;
        const SidebarEntry &entry = m_entries[row];
        if (entry.category == SidebarEntry::Category::Separator) {
            painter.setPen(QPen(Palette::withAlpha(m_palette.text, 0.15), 1));
            // Half a pixel off the grid, so that the line fills one row of pixels instead of being
            // smeared over two by antialiasing.
            const double y = std::floor(rect.center().y()) + 0.5;
            painter.drawLine(QPointF(rect.left() + 4, y), QPointF(rect.right() - 4, y));
            continue;
        }
        if (m_selected == row) {
            QPainterPath path;
            path.addRoundedRect(rect.adjusted(2, 1, -2, -1), 9, 9);
            painter.fillPath(path, Palette::withAlpha(m_palette.accent, 0.19));
            // Reached with Tab: a ring on the row the keys move.
            if (hasFocus())
                painter.strokePath(path, QPen(m_palette.accent, 2));
        }
        if (entry.symbol) {
            const QImage symbol = SymbolCatalog::image(*entry.symbol, 15, devicePixelRatioF());
            const QColor tint = m_tinted == row ? m_palette.accent : m_secondary;
            // 7.5 is half of the 15-point symbol, which centres it in the row.
            painter.drawImage(QPointF(rect.left() + 4, rect.center().y() - 7.5),
                              SymbolCatalog::tinted(symbol, tint));
        }
        // In a row 160 wide, an entry with a symbol and an indent of 2 starts its text at 24 + 24
        // = 48 and has 160 - 48 - 4 = 108 left for it; longer titles are elided.
        const double leading = (entry.symbol ? 24 : 4) + 12 * entry.indent;
        const QRectF label(rect.left() + leading, rect.top(), rect.width() - leading - 4,
                           rect.height());
        painter.setFont(m_font);
        painter.setPen(m_palette.text);
        painter.drawText(
            label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(entry.title, Qt::ElideRight, int(label.width())));
    }
}

void ShelfSidebarView::mousePressEvent(QMouseEvent *event)
{
    const std::optional<qsizetype> row = rowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !row ||
        m_entries[*row].category == SidebarEntry::Category::Separator)
        return;
    // A click both selects and chooses, so the two numbers move together. The tint stays where it
    // is until the next setEntries().
    m_selected = m_current = row;
    viewport()->update();
    announceSelection();
    Q_EMIT rowChosen(*row);
}

void ShelfSidebarView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up: moveSelection(-1); break;
    case Qt::Key_Down: moveSelection(1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Makes the row reached with the arrows the current one, so that it stays selected when
        // the focus leaves. Without a selection the key is still accepted but does nothing.
        if (m_selected) {
            m_current = m_selected;
            Q_EMIT rowChosen(*m_selected);
        }
        break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void ShelfSidebarView::moveSelection(int by)
{
    // With nothing selected the search starts one step outside the list: in five rows, Down goes
    // from -1 to 0 and Up from 5 to 4.
    qsizetype row = m_selected.value_or(by > 0 ? -1 : m_entries.size());
    // Steps over separators. If none but separators follow, or the end is reached, `row` leaves
    // the range and the selection stays as it was; there is no wrapping round.
    do {
        row += by;
    } while (row >= 0 && row < m_entries.size() &&
             m_entries[row].category == SidebarEntry::Category::Separator);
    if (row < 0 || row >= m_entries.size())
        return;
    // Only the selection moves here; m_current and rowChosen() wait for Return, Enter or Space.
    m_selected = row;
    // The rectangle is relative to the viewport, so a negative top is the distance still to
    // scroll: a top of -10 lowers the scroll value by 10.
    const QRect shown = rowRect(row);
    if (shown.top() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + shown.top());
    else if (shown.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + shown.bottom() -
                                      viewport()->height());
    viewport()->update();
    announceSelection();
}

void ShelfSidebarView::announceSelection()
{
    // A screen reader's indexes leave out the separators, so the row is looked up in m_readRows;
    // no selection is reported as no index.
    const qsizetype read = m_selected ? m_readRows.indexOf(*m_selected) : -1;
    PaintedListAccessible::selectionChanged(this, read >= 0 ? std::optional<int>(int(read))
                                                            : std::nullopt);
}

// The functions read the view when they are called, not a copy, so they follow a later
// setEntries() but must not be called once the view is gone. An index has to be below count().
PaintedListAccessible::Rows ShelfSidebarView::accessibleRows() const
{
    // The spelled-out return type keeps this a reference; without it each call would copy the
    // entry.
    const auto entry = [this](int i) -> const SidebarEntry & {
        return m_entries[m_readRows[i]];
    };
    return {
        .count = [this] { return int(m_readRows.size()); },
        .name = [entry](int i) { return TextUnits::boundedPrefix(entry(i).title); },
        .description = [entry](int i) -> QString {
            const SidebarEntry &row = entry(i);
            switch (row.category) {
            case SidebarEntry::Category::Tag:
                // Speaks the id without its first four characters rather than the title, which
                // `name` already gives.
                return u"Tag " + TextUnits::boundedPrefix(row.id.mid(4));
            case SidebarEntry::Category::Type: return QStringLiteral("Type");
            default: return QStringLiteral("View");
            }
        },
        .rect =
            [this](int i) {
                const QRect row = rowRect(m_readRows[i]);
                return QRect(viewport()->mapToGlobal(row.topLeft()), row.size());
            },
        .selected = [this]() -> std::optional<int> {
            const qsizetype read = m_selected ? m_readRows.indexOf(*m_selected) : -1;
            return read >= 0 ? std::optional<int>(int(read)) : std::nullopt;
        },
    };
}

void ShelfSidebarView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Gives the arrows and the focus ring a row to start from. It is not chosen, so it is dropped
    // again if the focus leaves without a pick.
    if (!m_selected)
        moveSelection(1);
    viewport()->update();
}

// A popup or a change of the active window keeps the selection, so the user finds the same row on
// coming back; any other loss of focus returns it to m_current.
void ShelfSidebarView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A row the arrows reached but nobody chose is not the selection.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        m_selected = m_current;
    viewport()->update();
}

bool ShelfSidebarView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<qsizetype> row = rowAt(help->pos());
        if (row && m_entries[*row].category != SidebarEntry::Category::Separator) {
            const SidebarEntry &entry = m_entries[*row];
            const QString tip =
                entry.category == SidebarEntry::Category::Tag ? entry.id.mid(4) : entry.title;
            // Given the row's rectangle, Qt hides the tip once the mouse leaves that row.
            QToolTip::showText(help->globalPos(), PlainText::toolTip(tip), viewport(),
                               rowRect(*row));
        } else {
            QToolTip::hideText();
        }
        // Handled in both cases, so that the base class does not act on the tooltip event as well.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
