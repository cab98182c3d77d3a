/*
 * Cuts, counts and splits text for display. Boundaries between characters come from
 * QTextBoundaryFinder, while the two splitters scan code units and treat the end of the text as
 * one more separator. firstFew shortens its lines with boundedPrefix, and graphemeCount counts the
 * visits of forEachGrapheme.
 */
#include "core/support/textunits.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace TextUnits {

QString counted(qsizetype count, const QString &one, const QString &many)
{
    return (count == 1 ? one : many).arg(QLocale().toString(count));
}

QString boundedPrefix(const QString &text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    // The finder gets 16 units past the cut to judge the boundary there, not the whole text: for a
    // cut at 200 in 100000 units it sees 216.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(),
                               std::min(text.size(), most + 16));
    finder.setPosition(most);
    qsizetype cut = finder.isAtBoundary() ? most : finder.toPreviousBoundary();
    // One cluster fills the whole prefix, so it has to be cut, but not between the halves of a
    // surrogate pair.
    if (cut <= 0)
        cut = QChar::isHighSurrogate(text[most - 1].unicode()) ? most - 1 : most;
    return text.left(cut) + u'…';
}

QString firstFew(const QStringList &lines, qsizetype most, qsizetype total)
{
    if (total < 0)
        total = lines.size();
    QStringList shown;
    // The extra unit lets boundedPrefix see that a line was too long and add its "…".
    for (const QString &line : lines.first(std::min({most, lines.size(), total})))
        shown << boundedPrefix(line.left(shownLength + 1).section(u'\n', 0, 0));
    // With 10 lines and `most` 3, this adds "and 7 more".
    if (total > shown.size())
        shown << QStringLiteral("and %1 more").arg(total - shown.size());
    return shown.join(u'\n');
}

void forEachGrapheme(QStringView text, const std::function<void(QStringView)> &visit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        finder.setPosition(start);
        qsizetype end = finder.toNextBoundary();
        // The finder gives -1 when it finds no boundary; taking the rest as one piece keeps the
        // loop moving forward.
        if (end <= start)
            end = text.size();
        visit(text.sliced(start, end - start));
        start = end;
    }
}

qsizetype graphemeCount(QStringView text)
{
    qsizetype count = 0;
    forEachGrapheme(text, [&](QStringView) { ++count; });
    return count;
}

QStringList splitOnWhiteSpace(QStringView text)
{
    QStringList pieces;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text[i].isSpace();
        if (space && start >= 0) {
            pieces.append(text.sliced(start, i - start).toString());
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return pieces;
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            const char16_t c = text[i].unicode();
            const bool lineBreak =
                (c >= u'\n' && c <= u'\r') || c == u'\x85' || c == u'\u2028' || c == u'\u2029';
            if (!lineBreak)
                continue;
        }
        // At the LF of a CR LF, i equals start, so the pair adds no empty line.
        if (i > start)
            lines.append(text.sliced(start, i - start).toString());
        start = i + 1;
    }
    return lines;
}

} // namespace TextUnits
