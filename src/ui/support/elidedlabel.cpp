/*
 * Each resize shortens the full text anew, not the text on show, so a label that widens gets its
 * words back.
 */
#include "ui/support/elidedlabel.h"

ElidedLabel::ElidedLabel(const QString &text, Qt::TextElideMode mode, QWidget *parent)
    : QLabel(parent)
    , m_text(text)
    , m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    // The text's own width is ignored, so shortening it does not alter the layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(u'…') * 3, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    setText(fontMetrics().elidedText(m_text, m_mode, std::max(0, contentsRect().width())));
}
