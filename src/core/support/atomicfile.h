#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Durable whole-file replacement: the bytes go to a temporary file beside the
// target, which is flushed to disk, renamed over the target, and the folder is
// flushed after it. A reader (or a power cut) sees the old document or the new
// one, never a part or nothing.
namespace AtomicFile {

// None on success, else what went wrong, for the user.
std::optional<QString> write(const QString &path, QByteArrayView bytes);

} // namespace AtomicFile
