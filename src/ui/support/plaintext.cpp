/*
 * Prepares text for widgets that would otherwise interpret it, by escaping it or by switching the
 * interpretation off.
 */
#include "ui/support/plaintext.h"

#include "core/support/textunits.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QWidget>

namespace PlainText {

void setToolTip(QWidget &widget, const QString &text)
{
    widget.setToolTip(toolTip(text));
    // The unescaped text, cut at the same bound as the tooltip: escaped, it would be read out with
    // its markup.
    widget.setAccessibleDescription(TextUnits::boundedPrefix(text, 4 * TextUnits::shownLength));
}

QString toolTip(const QString &text)
{
    // An empty text stays empty, as a wrapped one would no longer count as no tooltip.
    if (text.isEmpty())
        return text;
    // A name or an address of any length: its beginning.
    return Qt::convertFromPlainText(TextUnits::boundedPrefix(text, 4 * TextUnits::shownLength),
                                    Qt::WhiteSpaceNormal);
}

void apply(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    // Reaches only labels that exist by now, so set the box's texts first.
    for (QLabel *label : box.findChildren<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
        label->setTextInteractionFlags(label->textInteractionFlags() & ~Qt::LinksAccessibleByMouse &
                                       ~Qt::LinksAccessibleByKeyboard);
    }
}

QString buttonText(const QString &text)
{
    QString escaped = text;
    // "R&D" becomes "R&&D", which a button shows as "R&D".
    return escaped.replace(u'&', QStringLiteral("&&"));
}

} // namespace PlainText
