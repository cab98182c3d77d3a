#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// Text split the way a reader sees it.
namespace TextUnits {

// How much of a name or a target a label, tooltip or menu shows: the whole
// text stays in the file and in the editor.
constexpr qsizetype shownLength = 200;

// `text` when it is at most `most` code units long, else its beginning cut at
// a character boundary and "…".
QString boundedPrefix(const QString &text, qsizetype most = shownLength);

// `one` or `many` as `count` asks, its "%1" the count in the user's digits.
QString counted(qsizetype count, const QString &one, const QString &many);

// The first `most` of `lines`, each cut to one line of its beginning, and
// "and N more" for the rest of `total` (by default, of `lines`): a list in a
// notification of any length.
QString firstFew(const QStringList &lines, qsizetype most, qsizetype total = -1);

// Number of user-perceived characters (extended grapheme clusters).
qsizetype graphemeCount(QStringView text);

// Calls `visit` with each user-perceived character of `text`, in order.
void forEachGrapheme(QStringView text, const std::function<void(QStringView)> &visit);

// Pieces separated by any run of white space or line breaks; no empty pieces.
QStringList splitOnWhiteSpace(QStringView text);

// Lines split at every line break (LF, VT, FF, CR, CR LF, NEL, LS, PS);
// empty lines are dropped.
QStringList splitLines(QStringView text);

} // namespace TextUnits
