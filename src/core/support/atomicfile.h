#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <sys/stat.h>

// Durable whole-file replacement: the bytes go to a temporary file beside the
// target, which is flushed to disk, renamed over the target, and the folder is
// flushed after it. A reader (or a power cut) sees the old document or the new
// one, never a part or nothing.
//
// A path that is a symbolic link is replaced at the file the link leads to (the
// link stays a link), a replaced file keeps its permission bits, and a file
// that is not ours to write, or is not a regular file, is never replaced.
// Reading is the counterpart: whole files, without ever blocking on one that
// is not a regular file.
namespace AtomicFile {

struct Contents {
    enum class Outcome { Read, Missing, Unreadable };
    Outcome outcome = Outcome::Missing;
    // With room for `padding` more bytes reserved behind them.
    QByteArray bytes;
    // The file that was opened, looked at before its bytes were read: a writer
    // replacing it meanwhile leaves a file that looks different.
    std::optional<struct stat> info;
    // Why it could not be read, for the user.
    QString error;
};

// The whole file at `path`. Missing when nothing is there (nor the folder);
// unreadable when it cannot be opened, is not a regular file (a FIFO or a
// folder is never waited on) or is larger than `maximumSize`.
Contents read(const QString &path, qsizetype padding, qint64 maximumSize);

// Which file a write put in place: another writer may replace it at any moment
// after, so a look at the path afterwards tells whose file is there.
struct Written {
    struct stat info {};
};

// None on success, else what went wrong, for the user. `written`, when given,
// receives the identity of the new file.
std::optional<QString> write(const QString &path, QByteArrayView bytes, Written *written = nullptr);

// Takes the next piece of the file; false when it could not be written, after
// which the producer should stop.
using Sink = std::function<bool(QByteArrayView)>;
// Makes the file's bytes and hands them to the sink piece by piece; none when
// all were made, else why not, for the user.
using Producer = std::function<std::optional<QString>(const Sink &)>;

// As above, with bytes that are written while they are made: each piece goes
// to the disk at once, so that the disk works on the first pieces while the
// producer makes the next ones. Nothing is replaced when the producer fails.
std::optional<QString> write(const QString &path, const Producer &produce,
                             Written *written = nullptr);

// The file a write to `path` replaces: `path` with its symbolic links followed,
// also when the last one leads nowhere yet.
QString resolvedPath(const QString &path);

// None when `path` may be written: no file is there yet, or a regular file this
// user may write. The kernel decides for ordinary users; the superuser is held
// to the permission bits, so another user's file, or one made read-only, is
// not ours to replace either.
std::optional<QString> refusal(const QString &path);

// Removes temporary files of this writer's naming left beside `path` by writes
// that never finished (a process killed in the middle), when they are older
// than `minimumAgeSeconds`: a younger one may belong to a write under way.
void removeStaleTemporaryFiles(const QString &path, qint64 minimumAgeSeconds);

} // namespace AtomicFile
