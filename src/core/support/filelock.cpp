/*
 * Takes the lock by opening the file and polling a non-blocking flock until the deadline; the
 * object then owns the descriptor, which moves with it, -1 marking an object that holds nothing.
 */
#include "core/support/filelock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

std::optional<FileLock> FileLock::acquire(const QString &path, std::chrono::milliseconds patience)
{
    const QByteArray name = QFile::encodeName(path);
    int descriptor = -1;
    do {
        descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return std::nullopt;
    const QDeadlineTimer deadline(patience);
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // A holder in the way or a signal is worth another try, any other error is not. The
        // deadline is looked at after a failed try, so a patience of zero still makes one attempt.
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
            ::close(descriptor);
            return std::nullopt;
        }
        QThread::msleep(2);
    }
    return FileLock(descriptor);
}

FileLock::FileLock(FileLock &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    // The lock held here before is released when `other` is destroyed.
    std::swap(m_descriptor, other.m_descriptor);
    return *this;
}

FileLock::~FileLock()
{
    // Closing the last descriptor of the open file releases the lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}
