/*
 * Paints a large button by hand: a caption on top, a picture in the middle and the kind at the
 * bottom left. The setters store their value and ask for a repaint, and those that change the
 * wording also renew the accessible texts, since a screen reader gets nothing from painted text.
 * The painting works from the stored state and the palette alone.
 */
#include "ui/icons/iconchoicewell.h"

#include "ui/icons/symbolcatalog.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

IconChoiceWell::IconChoiceWell(const QString &kind, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
{
    setFocusPolicy(Qt::StrongFocus);
    describe();
}

void IconChoiceWell::setCaption(const QString &caption)
{
    m_caption = caption;
    describe();
    update();
}

void IconChoiceWell::setArtwork(const QImage &artwork, std::optional<QColor> tint)
{
    m_artwork = artwork;
    m_tint = tint;
    update();
}

void IconChoiceWell::setSelected(bool selected)
{
    m_selected = selected;
    describe();
    update();
}

void IconChoiceWell::describe()
{
    setAccessibleName(m_kind + u": "_s + m_caption);
    setAccessibleDescription(m_selected ? u"Selected"_s : u"Not selected"_s);
}

void IconChoiceWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colours = palette();
    const bool enabled = isEnabled();
    // A disabled well is not drawn as selected, although m_selected and the accessible description
    // keep their value.
    const bool marked = m_selected && enabled;
    const QColor accent = colours.color(QPalette::Highlight);
    QColor secondary = colours.color(QPalette::WindowText);
    secondary.setAlphaF(0.55);

    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 8, 8);
    painter.fillPath(outline, colours.color(QPalette::Base));
    QColor separator = colours.color(QPalette::WindowText);
    separator.setAlphaF(0.15);
    painter.strokePath(outline, marked ? QPen(accent, 2) : QPen(separator, 1));

    const double opacity = enabled ? 1.0 : 0.35;
    const int w = width();
    const int h = height();
    // Set after the background and outline are drawn, so disabling dims only the texts and the
    // picture.
    painter.setOpacity(opacity);
    QFont small = font();
    small.setPixelSize(11);
    small.setWeight(QFont::Medium);
    painter.setFont(small);
    painter.setPen(marked ? accent : secondary);
    const QRect kindBox(15, h - 29, w - 30, 16);
    painter.drawText(kindBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_kind, Qt::ElideRight, kindBox.width()));

    if (!m_artwork.isNull()) {
        const QSizeF size = m_artwork.deviceIndependentSize();
        // The smaller ratio makes the whole picture fit a square of 112, enlarging small ones. A
        // picture of 56 by 28 gives min(2, 4) = 2 and is drawn at 112 by 56, centred in the
        // square. The lower bounds avoid dividing by zero.
        const double scale = std::min(112 / std::max(size.width(), 1.0),
                                      size.height() < 1 ? 112 : 112 / size.height());
        const QSizeF drawn = size * scale;
        const QRectF square((w - 112) / 2.0, 43, 112, 112);
        const QRectF target(square.center() - QPointF(drawn.width() / 2, drawn.height() / 2),
                            drawn);
        const QImage picture = m_tint ? SymbolCatalog::tinted(m_artwork, *m_tint) : m_artwork;
        painter.drawImage(target, picture);
    }

    QFont captionFont = font();
    captionFont.setPixelSize(13);
    captionFont.setWeight(QFont::Medium);
    painter.setFont(captionFont);
    painter.setPen(colours.color(QPalette::WindowText));
    const QRect captionBox(12, 15, w - 24, 18);
    // The arrow is part of the elided text, so a caption too wide for the box loses it.
    painter.drawText(
        captionBox, Qt::AlignCenter,
        painter.fontMetrics().elidedText(m_caption + u" ⌄"_s, Qt::ElideRight, captionBox.width()));
}
