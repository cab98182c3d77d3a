/*
 * Turns a path into a small byte record and back, using stat() to tell whether the path still
 * leads to the same item. create() and resolve() must agree on field order, integer widths and
 * byte order. Both give nullopt when the path cannot be examined.
 */
#include "platform/linux/inodebookmarks.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// "DZBK", format version 1.
constexpr char magic[] = {'D', 'Z', 'B', 'K'};
constexpr quint8 formatVersion = 1;

} // namespace

std::optional<QByteArray> InodeBookmarks::create(const QString &path) const
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    struct stat info {};
    if (::stat(QFile::encodeName(absolute).constData(), &info) != 0)
        return std::nullopt;

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(magic, sizeof magic);
    // The path is written with a 32-bit length before it, so "/a/b" makes 4 + 1 + 8 + 8 + 4 + 4 =
    // 29 bytes.
    out << formatVersion << quint64(info.st_dev) << quint64(info.st_ino) << absolute.toUtf8();
    return bytes;
}

std::optional<Bookmarks::Resolved> InodeBookmarks::resolve(const QByteArray &bookmark) const
{
    if (!bookmark.startsWith(QByteArrayView(magic, sizeof magic)))
        return std::nullopt;
    QDataStream in(bookmark);
    in.setByteOrder(QDataStream::LittleEndian);
    in.skipRawData(sizeof magic);
    quint8 version = 0;
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray path;
    in >> version;
    // Checked before the other fields are read, since their layout depends on the version.
    if (version != formatVersion)
        return std::nullopt;
    in >> device >> inode >> path;
    if (in.status() != QDataStream::Ok || path.isEmpty())
        return std::nullopt;

    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return std::nullopt;
    const bool sameItem = quint64(info.st_dev) == device && quint64(info.st_ino) == inode;
    return Resolved{QString::fromUtf8(path), !sameItem};
}
