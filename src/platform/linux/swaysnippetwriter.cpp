#include "platform/linux/swaysnippetwriter.h"

#include "core/support/atomicfile.h"
#include "core/support/serialqueue.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Asks sway, through its IPC socket, to run `command`; true when it said
// so. i3's protocol: "i3-ipc", the payload's length and the message type
// (0, RUN_COMMAND) in native order, then the payload.
bool runSwayCommand(const QByteArray &socketPath, const QByteArray &command)
{
    sockaddr_un address{};
    if (socketPath.isEmpty() || socketPath.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (ok) {
        QByteArray message("i3-ipc");
        const quint32 header[2] = {quint32(command.size()), 0};
        message.append(reinterpret_cast<const char *>(header), sizeof header);
        message.append(command);
        ok = ::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) ==
             ssize_t(message.size());
    }
    QByteArray reply;
    if (ok) {
        char buffer[4096];
        // The header, then a short JSON answer: [{"success": true}].
        for (ssize_t got;
             reply.size() < 14 + 16 && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, got);
    }
    ::close(fd);
    const QByteArray answer = reply.mid(14);
    return ok && reply.startsWith("i3-ipc") &&
           (answer.contains("\"success\": true") || answer.contains("\"success\":true"));
}

} // namespace

SwaySnippetWriter::SwaySnippetWriter(QObject *parent)
    : QObject(parent)
    , m_queue(std::make_unique<SerialQueue>(u"sway configuration"_s))
{}

SwaySnippetWriter::~SwaySnippetWriter() = default;

void SwaySnippetWriter::write(const QString &path, const QString &text)
{
    const QByteArray socketPath = qgetenv("SWAYSOCK");
    m_queue->post([this, path, bytes = text.toUtf8(), socketPath] {
        QString problem;
        if (!QDir().mkpath(QFileInfo(path).path()))
            problem = u"The folder “%1” could not be made."_s.arg(QFileInfo(path).path());
        else if (const std::optional<QString> refused = AtomicFile::write(path, bytes))
            problem = *refused;
        const bool reloaded = problem.isEmpty() && runSwayCommand(socketPath, "reload");
        QMetaObject::invokeMethod(
            &m_context,
            [this, path, problem, reloaded] { Q_EMIT written(path, problem, reloaded); },
            Qt::QueuedConnection);
    });
}
