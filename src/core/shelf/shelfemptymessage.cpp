/*
 * Chooses the text for a shelf without tiles. make() tests the cases in order: tiles present,
 * empty library, filter text, then an empty view; the helpers word the parts that depend on
 * shortcuts and user text.
 */
#include "core/shelf/shelfemptymessage.h"

#include "core/support/textunits.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Trims and then shortens to a bound of 60, so a long filter text or title cannot swell the
// message.
QString quoted(const QString &text)
{
    return u"“"_s + TextUnits::boundedPrefix(text.trimmed(), 60) + u"”"_s;
}

QString emptyLibrary(const ShelfEmptyMessage::Keys &keys)
{
    // Shortcuts that are off drop out of the sentence: with only add set to Ctrl+N it reads "Press
    // Ctrl+N to add a Vantle, or drop files and links here."
    QStringList ways;
    ways << (keys.add.isEmpty() ? u"Add a Vantle with the + button above"_s
                                : u"Press %1 to add a Vantle"_s.arg(keys.add));
    if (!keys.paste.isEmpty())
        ways << u"%1 to save the address or file on the clipboard"_s.arg(keys.paste);
    ways << u"or drop files and links here."_s;
    QString text = u"Nothing is saved yet.\n\n"_s + ways.join(u", "_s);
    if (!keys.capture.isEmpty())
        text += u" %1 saves the tab in front of your browser."_s.arg(keys.capture);
    return text + u"\n\nOr bring in the bookmarks you already have:"_s;
}

} // namespace

std::optional<ShelfEmptyMessage> ShelfEmptyMessage::make(const State &state, const Keys &keys)
{
    if (state.displayedCount > 0)
        return std::nullopt;
    // An empty library with text in the filter goes on to the no-match message, which can say what
    // Return opens.
    if (state.libraryCount == 0 && state.filterText.trimmed().isEmpty())
        return ShelfEmptyMessage{Kind::EmptyLibrary, emptyLibrary(keys)};
    if (!state.filterText.trimmed().isEmpty()) {
        QString text = u"No Vantles match %1."_s.arg(quoted(state.filterText));
        // The password is left out of the address before it is shown.
        if (state.returnOpens)
            text += u"\n\nReturn opens %1"_s.arg(TextUnits::boundedPrefix(
                state.returnOpens->toDisplayString(QUrl::RemovePassword), 120));
        return ShelfEmptyMessage{Kind::NoMatch, text};
    }
    return ShelfEmptyMessage{Kind::EmptyView,
                             state.viewTitle.isEmpty()
                                 ? u"Nothing to show here."_s
                                 : u"No Vantles in %1."_s.arg(quoted(state.viewTitle))};
}
