/*
 * Turns a Firefox places database into a BookmarkHaul. read copies the database and its
 * write-ahead log to a temporary folder and hands the copy to query, which runs one SQL statement
 * and builds a bookmark from each usable row. When query fails, read starts over with a fresh
 * copy, up to three attempts. The cancel flag is polled while rows are read and again before a
 * retry, and a cancelled import gives no partial result.
 */
#include "platform/linux/firefoxplaces.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// Folder titles are joined with a character no title holds. Folders are
// followed as deep as the tag tree goes: a damaged database whose folders
// hold each other in a ring ends there too.
constexpr QChar folderBreak{0x1f};

// Walks down from four root folders, whose own names stay out of the path, so a bookmark in
// Recipes inside Home on the toolbar has the path Home, char(31), Recipes. char(31) must stay
// equal to folderBreak, which split cuts at. The tags root is not among the four, so tag entries
// do not show up as bookmarks; they are gathered per address instead. In moz_bookmarks type 1 is a
// bookmark, 2 a folder and 3 a separator. query reads the columns by position, so their order is
// fixed.
const QString bookmarksQuery = uR"(
WITH RECURSIVE folders(id, root, path, depth) AS (
  SELECT id, CASE guid WHEN 'toolbar_____' THEN 0 WHEN 'menu________' THEN 1
                       WHEN 'unfiled_____' THEN 2 ELSE 3 END, '', 0
    FROM moz_bookmarks
   WHERE guid IN ('menu________', 'toolbar_____', 'unfiled_____', 'mobile______')
  UNION ALL
  SELECT b.id, f.root, CASE WHEN f.path = '' THEN ifnull(b.title, '')
                    ELSE f.path || char(31) || ifnull(b.title, '') END, f.depth + 1
    FROM moz_bookmarks b JOIN folders f ON b.parent = f.id
   WHERE b.type = 2 AND f.depth < 32
)
SELECT b.type, ifnull(b.title, ''), ifnull(p.url, ''), f.path,
       (SELECT group_concat(t.title, char(31)) FROM moz_bookmarks tb
          JOIN moz_bookmarks t ON t.id = tb.parent
          JOIN moz_bookmarks tr ON tr.id = t.parent AND tr.guid = 'tags________'
         WHERE tb.fk = b.fk AND tb.type = 1),
       (SELECT k.keyword FROM moz_keywords k WHERE k.place_id = b.fk LIMIT 1),
       b.dateAdded
  FROM moz_bookmarks b
  JOIN folders f ON b.parent = f.id
  LEFT JOIN moz_places p ON p.id = b.fk
 WHERE b.type IN (1, 3)
 ORDER BY f.root, f.path, b.position
)"_s;

QStringList split(const QString &text)
{
    // Splitting an empty string would give a list with one empty title. A bookmark directly in a
    // root has an empty path and must get no folders.
    return text.isEmpty() ? QStringList() : text.split(folderBreak);
}

// Tags in a stable order: the database gives them in no particular one.
QStringList sortedTags(const QString &text)
{
    // An address without tags gives NULL in the query, which arrives here as empty text and leaves
    // as an empty list.
    QStringList tags = split(text);
    tags.sort(Qt::CaseInsensitive);
    return tags;
}

Result<BookmarkHaul> query(const QString &copy, const std::atomic_bool &cancelled)
{
    // Qt keeps connections in a table shared by the whole process, keyed by name. A fresh name
    // keeps two imports from replacing each other's connection.
    const QString connection = u"places-"_s + QUuid::createUuid().toString(QUuid::Id128);
    Result<BookmarkHaul> result = Result<BookmarkHaul>::failure(QString());
    {
        // The database handle and the query live in this inner block because removeDatabase, below
        // it, must run after both are gone; otherwise Qt warns that the connection is still in
        // use.
        QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
        database.setDatabaseName(copy);
        if (!database.open()) {
            result = Result<BookmarkHaul>::failure(database.lastError().text());
        } else {
            QSqlQuery rows(database);
            // Rows are read once from start to end, so Qt need not cache them. This has to be set
            // before exec.
            rows.setForwardOnly(true);
            if (!rows.exec(bookmarksQuery)) {
                result = Result<BookmarkHaul>::failure(rows.lastError().text());
            } else {
                BookmarkHaul haul;
                qsizetype count = 0;
                bool stopped = false;
                while (rows.next()) {
                    // 0x3ff is 1023, so the flag is looked at on rows 1024, 2048 and so on.
                    // Separators and skipped rows count too.
                    if ((++count & 0x3ff) == 0 && cancelled.load()) {
                        stopped = true;
                        break;
                    }
                    if (rows.value(0).toInt() == 3) {
                        ++haul.separators;
                        continue;
                    }
                    const QString address = rows.value(2).toString();
                    // The address is also empty when the bookmark has no matching row in
                    // moz_places, as the LEFT JOIN keeps such rows.
                    if (address.isEmpty() || !haul.admits(address))
                        continue;
                    std::optional<QDateTime> added;
                    // Firefox stores microseconds: 1700000000000000 becomes 1700000000000
                    // milliseconds. NULL or zero reads as 0 and leaves the date unset.
                    if (const qint64 microseconds = rows.value(6).toLongLong(); microseconds > 0)
                        added = QDateTime::fromMSecsSinceEpoch(microseconds / 1000, Qt::UTC);
                    haul.bookmarks.append(
                        ImportedBookmark{.name = rows.value(1).toString(),
                                         .address = address,
                                         .folders = split(rows.value(3).toString()),
                                         .tags = sortedTags(rows.value(4).toString()),
                                         .keyword = rows.value(5).toString(),
                                         .addedAt = added});
                }
                // next() returns false at the end of the rows and on an error alike, so the error
                // is checked before the haul is accepted. Rows read up to a failure are discarded.
                if (stopped)
                    result = Result<BookmarkHaul>::failure(u"The import was cancelled."_s);
                else if (rows.lastError().isValid())
                    result = Result<BookmarkHaul>::failure(rows.lastError().text());
                else
                    result = std::move(haul);
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

} // namespace

Result<BookmarkHaul> FirefoxPlaces::read(const QString &placesPath,
                                         const std::atomic_bool &cancelled)
{
    // Copying a pipe or a device in its place would wait for ever.
    if (const QFileInfo info(placesPath); info.exists() && !info.isFile())
        return Result<BookmarkHaul>::failure(notAFile(placesPath));
    // A copy can catch the log half written while Firefox runs: copy again.
    QString error;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt gets its own folder, which is deleted with its copies when the attempt
        // ends, so no stale log meets a newer database.
        QTemporaryDir folder;
        if (!folder.isValid())
            return Result<BookmarkHaul>::failure(
                u"No temporary folder to read the Firefox bookmarks in: %1."_s.arg(
                    folder.errorString()));
        // SQLite looks for the log under the database's name plus "-wal", so the two copies must
        // keep matching names.
        const QString copy = folder.filePath(u"places.sqlite"_s);
        // A missing database passes the file test above and ends here, without a retry.
        if (!QFile::copy(placesPath, copy))
            return Result<BookmarkHaul>::failure(
                u"The Firefox bookmarks database “%1” could not be read."_s.arg(placesPath));
        if (QFile::exists(placesPath + u"-wal"_s))
            QFile::copy(placesPath + u"-wal"_s, copy + u"-wal"_s);
        Result<BookmarkHaul> result = query(copy, cancelled);
        // A cancelled import leaves with query's own message instead of being copied again and
        // reported as damaged.
        if (result || cancelled.load())
            return result;
        error = result.error();
    }
    return Result<BookmarkHaul>::failure(
        u"The Firefox bookmarks database “%1” is damaged or is not one: %2"_s.arg(placesPath,
                                                                                  error));
}

QString FirefoxPlaces::notAFile(const QString &path)
{
    return u"“%1” is not a file: only a bookmark file can be imported."_s.arg(path);
}
