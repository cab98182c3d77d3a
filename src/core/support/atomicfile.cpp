#include "core/support/atomicfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString systemError(const QString &what, const QString &path)
{
    return u"%1 “%2”: %3"_s.arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Whether this user may write the file. The superuser may write anything, so
// for it the permission bits decide: the owner's for its own file, the group's
// for one of its groups, else the others'. Everybody else asks the kernel,
// which also knows access control lists.
bool permitsWriting(const QByteArray &path, const struct stat &info)
{
    if (::geteuid() != 0)
        return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
    if (info.st_uid == ::geteuid())
        return info.st_mode & S_IWUSR;
    if (info.st_gid == ::getegid())
        return info.st_mode & S_IWGRP;
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(static_cast<size_t>(count));
        if (::getgroups(count, groups.data()) == count &&
            std::find(groups.begin(), groups.end(), info.st_gid) != groups.end())
            return info.st_mode & S_IWGRP;
    }
    return info.st_mode & S_IWOTH;
}

} // namespace

namespace AtomicFile {

QString resolvedPath(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // Follows a chain of links one step at a time, so a link whose target does
    // not exist yet still names where the file belongs; a loop gives up.
    for (int step = 0; step < 40; ++step) {
        const QByteArray encoded = QFile::encodeName(current);
        struct stat info {};
        if (::lstat(encoded.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t length = ::readlink(encoded.constData(), target.data(), target.size());
        if (length <= 0 || length >= target.size())
            return current;
        target.truncate(length);
        const QString next = QFile::decodeName(target);
        if (QFileInfo(next).isAbsolute()) {
            current = QDir::cleanPath(next);
            continue;
        }
        // Relative to the folder the link is in, as the kernel reads it: ".."
        // leaves that folder's real place, which may itself be behind a link.
        const QString folder = QFileInfo(QFileInfo(current).absolutePath()).canonicalFilePath();
        current = QDir::cleanPath((folder.isEmpty() ? QFileInfo(current).absolutePath() : folder) +
                                  u'/' + next);
    }
    return current;
}

Contents read(const QString &path, qsizetype padding, qint64 maximumSize)
{
    Contents contents;
    const auto fail = [&contents](const QString &message) {
        contents.outcome = Contents::Outcome::Unreadable;
        contents.error = message;
        return contents;
    };
    // Without blocking: a FIFO or a device in the file's place would otherwise
    // hold the program until somebody writes to it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return contents;
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    contents.info = info;
    if (!S_ISREG(info.st_mode))
        return fail(u"“%1” is not a regular file."_s.arg(path));
    if (info.st_size > maximumSize)
        return fail(u"“%1” is too large."_s.arg(path));
    QByteArray &bytes = contents.bytes;
    bytes.reserve(qsizetype(info.st_size) + padding);
    bytes.resize(qsizetype(info.st_size));
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        if (got == 0)
            break; // shorter than it was a moment ago: what is there
        filled += got;
    }
    bytes.truncate(filled);
    contents.outcome = Contents::Outcome::Read;
    return contents;
}

namespace {

// The refusal for a path whose links are followed already.
std::optional<QString> refusalOfTarget(const QString &target)
{
    const QByteArray encoded = QFile::encodeName(target);
    struct stat info {};
    // lstat: a link still there after resolving is a loop, and is no regular file.
    if (::lstat(encoded.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt; // nothing there yet (the folder may be missing too)
        return systemError(u"Could not look at"_s, target);
    }
    if (!S_ISREG(info.st_mode))
        return u"“%1” is not a regular file."_s.arg(target);
    if (!permitsWriting(encoded, info))
        return u"You do not have permission to change “%1”."_s.arg(target);
    return std::nullopt;
}

} // namespace

std::optional<QString> refusal(const QString &path)
{
    return refusalOfTarget(resolvedPath(path));
}

std::optional<QString> write(const QString &path, QByteArrayView bytes, Written *written)
{
    return write(
        path,
        [bytes](const Sink &sink) -> std::optional<QString> {
            sink(bytes);
            return std::nullopt;
        },
        written);
}

std::optional<QString> write(const QString &path, const Producer &produce, Written *written)
{
    const QString target = resolvedPath(path);
    if (auto refused = refusalOfTarget(target))
        return refused;
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    QByteArray temporary = QFile::encodeName(folder + u"/."_s + info.fileName() + u".XXXXXX"_s);
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return systemError(u"Could not create a file in"_s, folder);
    // Whatever ends the write before the rename (an error, an exception from
    // the producer), the temporary file goes with it.
    bool renamed = false;
    const auto cleanUp = qScopeGuard([&] {
        if (fd >= 0)
            ::close(fd);
        if (!renamed)
            ::unlink(temporary.constData());
    });

    static const off_t pageSize = off_t(::sysconf(_SC_PAGESIZE));
    // Bytes in the file, and those the disk was started on.
    off_t size = 0;
    off_t started = 0;
    std::optional<QString> writeError;
    const Sink sink = [&](QByteArrayView piece) {
        if (writeError)
            return false;
        const char *data = piece.data();
        qsizetype left = piece.size();
        while (left > 0) {
            const ssize_t count = ::write(fd, data, static_cast<size_t>(left));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                writeError = systemError(u"Could not write"_s, target);
                return false;
            }
            data += count;
            left -= count;
        }
        size += piece.size();
        // Starts the disk on the whole pages written so far rather than leaving
        // everything to the fsync below, which then waits only for the rest.
        // Only a head start: where the file system ignores it, the fsync does
        // all the work as before. The last, partial page waits for the next
        // piece, so that no page goes to the disk twice; and nothing here waits
        // for the disk, so that a write error is left for the fsync to report.
        const off_t whole = size - size % pageSize;
        if (whole > started) {
            ::sync_file_range(fd, started, whole - started, SYNC_FILE_RANGE_WRITE);
            started = whole;
        }
        return true;
    };
    if (std::optional<QString> produceError = produce(sink); writeError || produceError)
        return writeError ? writeError : produceError;
    const QByteArray encodedTarget = QFile::encodeName(target);
    // Keep the permissions of the file being replaced (a new file gets 0644).
    struct stat existing {};
    const mode_t mode =
        ::stat(encodedTarget.constData(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
    struct stat identity {};
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 || ::fstat(fd, &identity) != 0)
        return systemError(u"Could not write"_s, target);
    if (::close(std::exchange(fd, -1)) != 0)
        return systemError(u"Could not write"_s, target);
    if (::rename(temporary.constData(), encodedTarget.constData()) != 0)
        return systemError(u"Could not replace"_s, target);
    renamed = true;
    // The rename lives in the folder: flush it too.
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    if (written)
        *written = Written{identity};
    return std::nullopt;
}

void removeStaleTemporaryFiles(const QString &path, qint64 minimumAgeSeconds)
{
    const QFileInfo info(resolvedPath(path));
    QDir folder = info.absoluteDir();
    // mkostemp's six letters and digits after ".<name>."
    const QRegularExpression ours(u"^\\."_s + QRegularExpression::escape(info.fileName()) +
                                  u"\\.[A-Za-z0-9]{6}$"_s);
    const QDateTime now = QDateTime::currentDateTime();
    const QFileInfoList entries = folder.entryInfoList(
        {u"."_s + info.fileName() + u".*"_s}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!ours.match(entry.fileName()).hasMatch())
            continue;
        if (entry.lastModified().secsTo(now) >= minimumAgeSeconds)
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace AtomicFile
