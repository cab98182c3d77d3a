/*
 * Recognizes conflict copies beside a data file by their names and moves them into a subfolder. A
 * Matcher turns the data file's name into a set of expressions once, and a folder listing then
 * tests each entry against that set. Listings do not descend into subfolders, so a copy that has
 * been moved aside is not found again.
 */
#include "core/store/conflictcopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>

using namespace Qt::StringLiterals;

namespace {

struct Pattern {
    // With %1 for the data file's base name and %2 for its extension, escaped.
    QString expression;
    ConflictCopies::Match match;
};

// The last pattern accepts "Dodazev-laptop.json" and "Dodazev-notes.json" alike. The name cannot
// tell a copy from an unrelated file there, so its result leaves the decision to the content.
const Pattern patterns[] = {
    // Syncthing: "Dodazev.sync-conflict-20261217-101530-ABCDEF7.json".
    {u"%1\\.sync-conflict-\\d{8}-\\d{6}-[A-Z0-9]{7}%2"_s, ConflictCopies::Match::Copy},
    // Nextcloud, ownCloud and Dropbox: "Dodazev (conflicted copy 2026-12-17 101530).json",
    // "Dodazev (Ann's conflicted copy 2026-12-17).json", with " (1)" when taken.
    {u"%1 \\([^()/]*conflicted copy[^()/]*\\)( \\(\\d+\\))?%2"_s, ConflictCopies::Match::Copy},
    // Resilio and OneDrive.
    {u"%1\\.Conflict%2"_s, ConflictCopies::Match::Copy},
    {u"%1-[^/]+%2"_s, ConflictCopies::Match::CopyIfLibrary},
};

// The patterns for one data file's name, ready to match.
class Matcher {
public:
    explicit Matcher(const QString &dataFileName)
        : m_dataFileName(dataFileName)
    {
        // Only the last suffix is split off: "My.data.json" gives the base "My.data" and the
        // extension ".json". Escaping keeps the dots literal, so "MyXdata" does not match.
        const QFileInfo data(dataFileName);
        const QString base = QRegularExpression::escape(data.completeBaseName());
        const QString extension =
            data.suffix().isEmpty() ? QString() : QRegularExpression::escape(u'.' + data.suffix());
        // Anchoring makes the whole name count, so "Dodazev.Conflict.json.bak" is no copy. Both
        // arguments go in with one arg call, so a "%2" inside the base name is not replaced in
        // turn.
        for (const Pattern &pattern : patterns)
            m_expressions.append({QRegularExpression(QRegularExpression::anchoredPattern(
                                      pattern.expression.arg(base, extension))),
                                  pattern.match});
    }

    ConflictCopies::Match match(const QString &fileName) const
    {
        if (fileName == m_dataFileName || fileName.startsWith(u'.'))
            return ConflictCopies::Match::None;
        for (const auto &[expression, match] : m_expressions) {
            if (expression.match(fileName).hasMatch())
                return match;
        }
        return ConflictCopies::Match::None;
    }

private:
    QString m_dataFileName;
    QList<std::pair<QRegularExpression, ConflictCopies::Match>> m_expressions;
};

} // namespace

ConflictCopies::Match ConflictCopies::match(const QString &fileName, const QString &dataFileName)
{
    return Matcher(dataFileName).match(fileName);
}

QStringList ConflictCopies::beside(const QString &dataPath)
{
    // Read straight from the folder: a synchronized folder may hold many other
    // files, and this runs at every poll.
    const QFileInfo data(dataPath);
    // Every pattern begins with the base name, so this cheap prefix test spares unrelated files
    // the expressions without losing a copy.
    const QString prefix = data.completeBaseName();
    const Matcher matcher(data.fileName());
    QStringList copies;
    DIR *folder = ::opendir(QFile::encodeName(data.absolutePath()).constData());
    // A folder that cannot be opened looks the same to the caller as one without copies.
    if (!folder)
        return copies;
    while (const dirent *entry = ::readdir(folder)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(prefix) || matcher.match(name) == Match::None)
            continue;
        // Some file systems do not report a type; only then is the file itself examined. Entries
        // reported as folders or symbolic links are skipped.
        if (entry->d_type == DT_REG ||
            (entry->d_type == DT_UNKNOWN && QFileInfo(data.absolutePath() + u'/' + name).isFile()))
            copies << name;
    }
    ::closedir(folder);
    // readdir returns entries in no particular order.
    copies.sort();
    return copies;
}

QString ConflictCopies::mergedFolderName()
{
    return u"Merged conflicts"_s;
}

std::optional<QString> ConflictCopies::moveAside(const QString &copyPath)
{
    const QFileInfo copy(copyPath);
    const QString folder = copy.absolutePath() + u'/' + mergedFolderName();
    if (!QDir().mkpath(folder))
        return u"The folder “%1” could not be created."_s.arg(folder);
    QString target = folder + u'/' + copy.fileName();
    // Numbering starts at 2 and always from the original name: "a.json", then "a 2.json", then "a
    // 3.json".
    for (int n = 2; QFileInfo::exists(target); ++n) {
        const QString suffix = copy.suffix().isEmpty() ? QString() : u'.' + copy.suffix();
        target = folder + u'/' + copy.completeBaseName() + u' ' + QString::number(n) + suffix;
    }
    // QFile never renames over another file.
    QFile file(copyPath);
    if (!file.rename(target))
        return u"“%1” could not be moved to “%2”: %3"_s.arg(copyPath, target, file.errorString());
    return std::nullopt;
}
