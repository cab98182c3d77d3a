#pragma once

#include <QByteArray>

#include <optional>

// sway's IPC (i3's protocol) on the socket named by SWAYSOCK: one request,
// one answer, on a connection of its own, so it may be used from any thread.
namespace SwayIpc {

enum class Message : quint32 { RunCommand = 0, GetTree = 4 };

// The answer's JSON; none without a socket, or when sway did not answer
// within five seconds.
std::optional<QByteArray> request(Message type, const QByteArray &payload = {},
                                  const QByteArray &socketPath = qgetenv("SWAYSOCK"));

} // namespace SwayIpc
