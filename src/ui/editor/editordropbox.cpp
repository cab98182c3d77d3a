/*
 * Builds the contents of a drop target and paints the box behind them. The constructor stacks a
 * tinted symbol over a line of text, with equal stretches above and below keeping them centred in
 * the fixed height. Painting is separate: each repaint reads the current palette and the highlight
 * state.
 */
#include "ui/editor/editordropbox.h"

#include "ui/icons/symbolcatalog.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

EditorDropBox::EditorDropBox(QWidget *parent)
    : DropView(parent)
{
    setResizable(false);
    setFixedHeight(92);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(7);
    layout->addStretch();
    auto *icon = new QLabel(this);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(QPixmap::fromImage(
        SymbolCatalog::tinted(SymbolCatalog::image(QStringLiteral("square.and.arrow.down"), 22),
                              palette().highlight().color())));
    auto *title =
        new QLabel(QStringLiteral("Drop a file, folder, website, email, or app link"), this);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addStretch();
}

void EditorDropBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel in on each side, so the one-pixel outline falls on whole pixels and is not cut
    // off at the widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    QColor fill = palette().highlight().color();
    // The same accent colour in both states; only its opacity rises, from 4.5 to 15 per cent.
    fill.setAlphaF(isHighlighted() ? 0.15f : 0.045f);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(palette().mid().color(), 1));
    painter.drawPath(shape);
}
