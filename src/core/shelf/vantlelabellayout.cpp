#include "core/shelf/vantlelabellayout.h"

#include "core/shelf/fontmetrics.h"
#include "core/support/textunits.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t breakMark = u'\u200B';

bool hasAlphanumeric(QStringView grapheme)
{
    for (qsizetype i = 0; i < grapheme.size(); ++i) {
        char32_t code = grapheme[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < grapheme.size()) {
            code = QChar::surrogateToUcs4(grapheme[i].unicode(), grapheme[i + 1].unicode());
            ++i;
        }
        if (QChar::isLetterOrNumber(code))
            return true;
    }
    return false;
}

// Break opportunities as zero-width spaces.
QString markBreaks(const QString &text)
{
    static const QRegularExpression lowerThenCapital(uR"(([\p{Ll}\p{N}])([\p{Lu}]))"_s);
    static const QRegularExpression capitalsThenWord(uR"(([\p{Lu}])([\p{Lu}][\p{Ll}]))"_s);
    // Both patterns need a capital and the last pass needs a character that
    // is neither alphanumeric nor white space: most names skip both.
    bool mayHaveCapital = false;
    bool mayHavePunctuation = false;
    for (const QChar c : text) {
        if (c.isSurrogate()) {
            mayHaveCapital = mayHavePunctuation = true;
            break;
        }
        mayHaveCapital = mayHaveCapital || c.isUpper() || c.isTitleCase();
        mayHavePunctuation = mayHavePunctuation || !(c.isLetterOrNumber() || c.isSpace());
    }

    const QString mark(QChar{breakMark});
    QString marked = text;
    if (mayHaveCapital) {
        marked.replace(lowerThenCapital, u"\\1"_s + mark + u"\\2"_s);
        marked.replace(capitalsThenWord, u"\\1"_s + mark + u"\\2"_s);
    }
    if (!mayHavePunctuation)
        return marked;

    QString result;
    result.reserve(marked.size() + 8);
    TextUnits::forEachGrapheme(marked, [&](QStringView grapheme) {
        if (grapheme.front().isSpace() || grapheme.front() == QChar{breakMark} ||
            hasAlphanumeric(grapheme)) {
            result += grapheme;
        } else if (grapheme == u".") {
            // A dot goes with what follows: "Itinerary" and ".pdf", "example" and ".com".
            result += mark;
            result += grapheme;
        } else {
            result += mark;
            result += grapheme;
            result += mark;
        }
    });
    return result;
}

// The last line of a word broken between characters takes a few characters
// from the line before, so that no lone letter or two hangs below it
// ("Cpprefere" and "nce", not "Cppreferenc" and "e").
void balanceTail(QString &before, QString &tail, double width, const FontMetrics &font)
{
    constexpr qsizetype shortest = 3;
    QStringList graphemes;
    TextUnits::forEachGrapheme(before, [&](QStringView g) { graphemes.append(g.toString()); });
    qsizetype tailLength = 0;
    TextUnits::forEachGrapheme(tail, [&](QStringView) { ++tailLength; });
    bool moved = false;
    while (tailLength < shortest && graphemes.size() > shortest) {
        const QString longer = graphemes.last() + tail;
        if (font.width(longer) > std::max(width, 1.0))
            break;
        graphemes.removeLast();
        tail = longer;
        ++tailLength;
        moved = true;
    }
    if (moved)
        before = graphemes.join(QString());
}

} // namespace

namespace VantleLabelLayout {

double lineHeight(const FontMetrics &font)
{
    return std::ceil(font.leading() + font.ascent() + font.descent()) + 2;
}

QString wrap(const QString &name, double width, const FontMetrics &font)
{
    // A label shows the beginning of a long name: its lines are bounded.
    const QString text = TextUnits::boundedPrefix(name);
    const double maximum = std::max(width, 1.0);
    const QStringList words = TextUnits::splitOnWhiteSpace(markBreaks(text));
    QStringList lines;
    QString line;
    const auto finishLine = [&] {
        lines.append(line);
        line.clear();
    };
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QStringList pieces = words[w].split(QChar{breakMark}, Qt::SkipEmptyParts);
        for (qsizetype p = 0; p < pieces.size(); ++p) {
            const QString &piece = pieces[p];
            const QString separator = (w > 0 && p == 0 && !line.isEmpty()) ? u" "_s : QString();
            if (font.width(QString(line + separator + piece)) <= maximum) {
                line += separator + piece;
                continue;
            }
            if (!line.isEmpty())
                finishLine();
            // A piece wider than the line on its own: broken between characters.
            const qsizetype firstLine = lines.size();
            TextUnits::forEachGrapheme(piece, [&](QStringView character) {
                if (!line.isEmpty() && font.width(QString(line + character)) > maximum)
                    finishLine();
                line += character;
            });
            if (lines.size() > firstLine)
                balanceTail(lines.last(), line, width, font);
        }
    }
    if (!line.isEmpty())
        finishLine();
    return lines.isEmpty() ? text : lines.join(u'\n');
}

} // namespace VantleLabelLayout

int VantleLabelLayout::lineCount(const QString &text, double width, const FontMetrics &font)
{
    // Wrapping only ever joins the text's own pieces with single spaces, so a
    // text that fits as it is makes one line.
    if (text.size() <= TextUnits::shownLength && font.width(text) <= std::max(width, 1.0))
        return 1;
    return int(wrap(text, width, font).count(u'\n')) + 1;
}
