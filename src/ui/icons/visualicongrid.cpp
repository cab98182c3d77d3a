/*
 * Builds the pop-up grid once, in its constructor, from one Choice; a press is then passed on
 * through pressed() as an identifier. The identifier is also the object name of the button. What a
 * press leads to, such as a new grid with the other list, is up to the receiver.
 */
#include "ui/icons/visualicongrid.h"

#include "core/icons/iconpickerstate.h"
#include "ui/icons/iconimages.h"
#include "ui/icons/symbolcatalog.h"
#include "ui/icons/visualiconbutton.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int gridHeight = 346;

// Frames are given with y growing upward from the grid's bottom edge.
QRect frame(int x, int y, int width, int height)
{
    // A button of height 28 at y = 308 gets the top 346 - 308 - 28 = 10.
    return QRect(x, gridHeight - y - height, width, height);
}

} // namespace

VisualIconGrid::VisualIconGrid(const Choice &choice, QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    setFixedSize(376, gridHeight);

    for (const auto &[title, x, on] : {std::tuple{u"Icons"_s, 12, !choice.showsEmoji},
                                       std::tuple{u"Emoji"_s, 188, choice.showsEmoji}}) {
        auto *mode = new QPushButton(title, this);
        // The title is half of the identifier, and the picker compares "mode:Emoji" as text, so a
        // changed title must be changed there too.
        mode->setObjectName(u"mode:"_s + title);
        mode->setCheckable(true);
        mode->setChecked(on);
        mode->setEnabled(choice.enabled);
        mode->setGeometry(frame(x, 308, 168, 28));
        connect(mode, &QPushButton::clicked, this,
                [this, id = mode->objectName()] { Q_EMIT pressed(id); });
    }

    const QStringList items =
        choice.showsEmoji ? IconPickerState::gridEmoji() : SymbolCatalog::pickerSymbols();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &item = items[i];
        QImage image;
        std::optional<QColor> tint;
        if (choice.showsEmoji) {
            image = IconImages::emojiImage(item);
        } else {
            image = SymbolCatalog::image(item, 26, devicePixelRatioF());
            tint = choice.tint;
        }
        auto *cell = new VisualIconButton(image, tint, this);
        const QString id = (choice.showsEmoji ? u"emoji:"_s : u"symbol:"_s) + item;
        cell->setObjectName(id);
        const QString title = choice.showsEmoji ? item : symbolTitle(item);
        cell->setToolTip(title);
        cell->setAccessibleName(title);
        // The picker passes its symbol along even when an emoji is chosen, so a symbol is marked
        // only when there is no emoji.
        cell->setChecked(choice.showsEmoji ? choice.emoji == item
                                           : !choice.emoji && choice.symbol == item);
        cell->setEnabled(choice.enabled);
        // Eight cells a row, 44 apart. Item 10 is in column 2 of row 1: x = 12 + 88 = 100, y = 258
        // - 44 = 214.
        cell->setGeometry(frame(12 + 44 * int(i % 8), 258 - 44 * int(i / 8), 42, 42));
        connect(cell, &VisualIconButton::clicked, this, [this, id] { Q_EMIT pressed(id); });
    }

    if (choice.showsEmoji) {
        auto *more = new QPushButton(u"More emoji…"_s, this);
        more->setObjectName(u"more"_s);
        more->setEnabled(choice.enabled);
        more->setGeometry(frame(12, 8, 352, 28));
        connect(more, &QPushButton::clicked, this, [this] { Q_EMIT pressed(u"more"_s); });
    }
}

QString VisualIconGrid::symbolTitle(const QString &symbol)
{
    QString plain = symbol;
    plain.remove(u".fill"_s);
    // Empty parts must go, because the loop reads the first character of each word.
    QStringList words = plain.split(u'.', Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word[0].toUpper();
    return words.join(u' ');
}
