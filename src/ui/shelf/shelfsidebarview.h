#pragma once

#include "core/model/sidebarentry.h"
#include "ui/shelf/palette.h"
#include "ui/support/paintedlistaccessible.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <optional>

// The sidebar: views, types and the tag tree as painted rows. A separator
// row is 10 points high and cannot be chosen; every other row is 24.
class ShelfSidebarView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ShelfSidebarView(QWidget *parent = nullptr);

    // New rows; `current` is the row of the current filter, whose symbol is
    // drawn in the accent colour until the rows are built again.
    // `secondary` tints the other rows' symbols.
    void setEntries(QList<SidebarEntry> entries, std::optional<qsizetype> current,
                    const Palette &palette, const QColor &secondary);
    const QList<SidebarEntry> &entries() const { return m_entries; }
    QRect rowRect(qsizetype row) const;
    std::optional<qsizetype> rowAt(const QPoint &point) const;
    // The rows a screen reader reads (separators are not among them).
    PaintedListAccessible::Rows accessibleRows() const;

Q_SIGNALS:
    // The user picked a row that is not a separator.
    void rowChosen(qsizetype row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Up and Down move the row; Return or Space picks it.
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    static double rowHeight(const SidebarEntry &entry);
    void updateScrollBars();
    void moveSelection(int by);
    void announceSelection();
    // The rows that are not separators, in order.
    QList<qsizetype> m_readRows;

    QList<SidebarEntry> m_entries;
    QList<double> m_tops;
    double m_height = 0;
    std::optional<qsizetype> m_selected;
    // The row of the filter shown: chosen, or current when the rows were built.
    std::optional<qsizetype> m_current;
    std::optional<qsizetype> m_tinted;
    Palette m_palette;
    QColor m_secondary;
    QFont m_font;
};
