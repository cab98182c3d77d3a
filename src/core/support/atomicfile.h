#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Durable whole-file replacement: the bytes go to a temporary file beside the
// target, which is flushed to disk, renamed over the target, and the folder is
// flushed after it. A reader (or a power cut) sees the old document or the new
// one, never a part or nothing.
//
// A path that is a symbolic link is replaced at the file the link leads to (the
// link stays a link), a replaced file keeps its permission bits, and a file
// that is not ours to write, or is not a regular file, is never replaced.
namespace AtomicFile {

// None on success, else what went wrong, for the user.
std::optional<QString> write(const QString &path, QByteArrayView bytes);

// The file a write to `path` replaces: `path` with its symbolic links followed,
// also when the last one leads nowhere yet.
QString resolvedPath(const QString &path);

// None when `path` may be written: no file is there yet, or a regular file
// whose permission bits let this user write it. The bits are honoured for
// every user, the superuser too: another user's file, or one made read-only,
// is not ours to replace.
std::optional<QString> refusal(const QString &path);

// Removes temporary files of this writer's naming left beside `path` by writes
// that never finished (a process killed in the middle), when they are older
// than `minimumAgeSeconds`: a younger one may belong to a write under way.
void removeStaleTemporaryFiles(const QString &path, qint64 minimumAgeSeconds);

} // namespace AtomicFile
