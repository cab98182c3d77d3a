/*
 * Sends one message in i3's format over a Unix stream socket and returns the body of the reply. A
 * request opens a socket, sends header and payload as one buffer, then reads the reply's header
 * and as many bytes as it announces. Whatever fails on the way, the caller gets the same empty
 * optional.
 */
#include "platform/linux/swayipc.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace SwayIpc {

namespace {

constexpr char magic[] = "i3-ipc";
// 14 bytes: the six magic letters without their NUL, then length and type.
constexpr qsizetype headerSize = 6 + 2 * sizeof(quint32);
// No answer is this large; a larger length is not believed.
constexpr quint32 answerLimit = 64 << 20;

// A stream may deliver a message in pieces, so this loops until size bytes have come; end of
// stream, an error or a timeout makes it fail.
bool readExactly(int fd, char *into, qsizetype size)
{
    while (size > 0) {
        const ssize_t got = ::recv(fd, into, size_t(size), 0);
        if (got <= 0)
            return false;
        into += got;
        size -= got;
    }
    return true;
}

} // namespace

std::optional<QByteArray> request(Message type, const QByteArray &payload,
                                  const QByteArray &socketPath)
{
    sockaddr_un address{};
    // The path must leave room for a NUL, which the zeroed address supplies after the copy.
    if (socketPath.isEmpty() || socketPath.size() >= qsizetype(sizeof address.sun_path))
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    // Five seconds for each blocking send or receive, so a silent compositor cannot hold the
    // caller for ever.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::optional<QByteArray> answer;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        QByteArray message(magic, 6);
        // Length and type go in the machine's own byte order, as the protocol has them.
        const quint32 header[2] = {quint32(payload.size()), quint32(type)};
        message.append(reinterpret_cast<const char *>(header), sizeof header);
        message.append(payload);
        char reply[headerSize];
        quint32 replyHeader[2] = {};
        if (::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) ==
                ssize_t(message.size()) &&
            readExactly(fd, reply, headerSize) && std::memcmp(reply, magic, 6) == 0) {
            std::memcpy(replyHeader, reply + 6, sizeof replyHeader);
            // Checked before memory is allocated for it; a length of zero gives an empty body, not
            // a missing answer.
            if (replyHeader[0] <= answerLimit) {
                QByteArray body(static_cast<qsizetype>(replyHeader[0]), Qt::Uninitialized);
                if (readExactly(fd, body.data(), body.size()))
                    answer = std::move(body);
            }
        }
    }
    ::close(fd);
    return answer;
}

} // namespace SwayIpc
