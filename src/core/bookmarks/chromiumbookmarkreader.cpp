/*
 * Parses the bookmarks JSON and flattens its tree into a BookmarkHaul, where each bookmark carries
 * the names of the folders it lies in. read() checks the document and goes through the roots;
 * walk() descends from there, adding to the one haul. Broken JSON, missing roots or too deep a
 * nesting fail the whole read, while entries of an unknown type are passed over.
 */
#include "core/bookmarks/chromiumbookmarkreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

namespace {

// Microseconds since 1601-01-01 UTC, written as a decimal string.
std::optional<QDateTime> chromeTime(const QJsonValue &value)
{
    // A missing or non-string value becomes an empty string, fails to convert and gives no date.
    // As an example, "11644473601000000" lies 1000000 microseconds past the Unix epoch, so it
    // gives 1000 ms, one second into 1970.
    bool ok = false;
    const qint64 microseconds = value.toString().toLongLong(&ok);
    constexpr qint64 unixEpoch = 11644473600LL * 1000000;
    if (!ok || microseconds <= unixEpoch)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch((microseconds - unixEpoch) / 1000, Qt::UTC);
}

// `folders` is the path to `node`, shared by the whole descent: a folder adds its name before its
// children and takes it off after them. After false the path is left as it was, so the caller has
// to give up. The depth test also bounds the recursion.
bool walk(const QJsonObject &node, QStringList &folders, BookmarkHaul &haul)
{
    if (folders.size() > ChromiumBookmarkReader::deepestFolder)
        return false;
    const QString type = node.value(u"type"_s).toString();
    if (type == u"url") {
        const QString address = node.value(u"url"_s).toString().trimmed();
        if (address.isEmpty())
            ++haul.empty;
        if (!address.isEmpty() && haul.admits(address)) {
            haul.bookmarks.append(
                ImportedBookmark{.name = node.value(u"name"_s).toString(),
                                 .address = address,
                                 .folders = folders,
                                 .addedAt = chromeTime(node.value(u"date_added"_s))});
        }
        return true;
    }
    if (type != u"folder")
        return true;
    folders.append(node.value(u"name"_s).toString());
    for (const QJsonValue &child : node.value(u"children"_s).toArray()) {
        if (child.isObject() && !walk(child.toObject(), folders, haul))
            return false;
    }
    folders.removeLast();
    return true;
}

} // namespace

Result<BookmarkHaul> ChromiumBookmarkReader::read(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return Result<BookmarkHaul>::failure(
            u"The browser's bookmarks file could not be read: %1 at byte %2."_s.arg(
                error.errorString(), QString::number(error.offset)));
    // If the document is no object, object() is empty and so is `roots`; nothing here needs the
    // check to come first.
    const QJsonObject roots = document.object().value(u"roots"_s).toObject();
    if (!document.isObject() || roots.isEmpty())
        return Result<BookmarkHaul>::failure(
            u"The browser's bookmarks file holds no bookmark folders (“roots” is missing)."_s);
    BookmarkHaul haul;
    // The roots in the order the browser shows them, then any others.
    QStringList order{u"bookmark_bar"_s, u"other"_s, u"synced"_s};
    for (const QString &key : roots.keys()) {
        if (!order.contains(key))
            order.append(key);
    }
    for (const QString &key : std::as_const(order)) {
        // A root that is absent, or a value that is no object, gives an empty object without a
        // type and is skipped.
        const QJsonObject root = roots.value(key).toObject();
        if (root.value(u"type"_s).toString() != u"folder")
            continue;
        // Only the root's children are walked, so the root's own name never enters the path, and a
        // bookmark directly in the root has an empty one.
        QStringList folders;
        for (const QJsonValue &child : root.value(u"children"_s).toArray()) {
            if (child.isObject() && !walk(child.toObject(), folders, haul))
                return Result<BookmarkHaul>::failure(
                    u"The browser's bookmarks file nests its folders more than %1 deep."_s.arg(
                        deepestFolder));
        }
    }
    return haul;
}
