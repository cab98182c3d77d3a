/*
 * Works in two passes over a menu: the first collects the letters already marked, so that an
 * earlier item can't take one a later item has; the second marks the items without a letter and
 * records each new one.
 */
#include "ui/menus/mnemonics.h"

#include "ui/menus/menucommand.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace Mnemonics {

namespace {

// Where to put the mark in a title without one; -1 when no letter is free.
qsizetype freeLetter(const QString &title, const QSet<QChar> &used)
{
    // The fallback, used when no word starts with a free letter. With "s" and "a" taken, "Save As"
    // gives index 2 and becomes "Sa&ve As".
    qsizetype anyLetter = -1;
    bool wordStart = true;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title[i];
        if (c == u'&' && i + 1 < title.size() && title[i + 1] == u'&') {
            ++i;
            wordStart = false;
            continue;
        }
        if (c.isLetterOrNumber() && !used.contains(c.toLower())) {
            if (wordStart)
                return i;
            if (anyLetter < 0)
                anyLetter = i;
        }
        wordStart = !c.isLetterOrNumber();
    }
    return anyLetter;
}

} // namespace

void assign(QMenu &menu)
{
    QSet<QChar> used;
    const QList<QAction *> actions = menu.actions();
    for (const QAction *action : actions) {
        if (const std::optional<QChar> letter = mnemonic(action->text()))
            used.insert(*letter);
    }
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        // A submenu starts with its own empty set, so its letters may repeat those of its parent.
        if (QMenu *submenu = action->menu())
            assign(*submenu);
        QString title = action->text();
        if (mnemonic(title))
            continue;
        const qsizetype at = freeLetter(title, used);
        if (at < 0)
            continue;
        // Lower case, as `mnemonic()` returns it; otherwise "S" and "s" would count as two
        // letters.
        used.insert(title[at].toLower());
        title.insert(at, u'&');
        action->setText(title);
    }
}

} // namespace Mnemonics
