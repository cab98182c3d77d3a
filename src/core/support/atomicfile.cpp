#include "core/support/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString systemError(const QString &what, const QString &path)
{
    return u"%1 “%2”: %3"_s.arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

namespace AtomicFile {

std::optional<QString> write(const QString &path, QByteArrayView bytes)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QByteArray temporary = QFile::encodeName(folder + u"/."_s + info.fileName() + u".XXXXXX"_s);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return systemError(u"Could not create a file in"_s, folder);

    const auto cleanUp = [&] {
        ::close(fd);
        ::unlink(temporary.constData());
    };
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const QString error = systemError(u"Could not write"_s, path);
            cleanUp();
            return error;
        }
        data += written;
        left -= written;
    }
    // Keep the permissions of the file being replaced (a new file gets 0644).
    struct stat existing {};
    const mode_t mode = ::stat(QFile::encodeName(path).constData(), &existing) == 0
                            ? existing.st_mode & 07777
                            : 0644;
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        const QString error = systemError(u"Could not write"_s, path);
        cleanUp();
        return error;
    }
    if (::close(fd) != 0) {
        const QString error = systemError(u"Could not write"_s, path);
        ::unlink(temporary.constData());
        return error;
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString error = systemError(u"Could not replace"_s, path);
        ::unlink(temporary.constData());
        return error;
    }
    // The rename lives in the folder: flush it too.
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

} // namespace AtomicFile
