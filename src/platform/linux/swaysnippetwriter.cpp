/*
 * Writes the snippet on a worker queue, then asks sway to reload. Both public calls go through
 * post(), which copies what the job needs, so the file work and the wait for sway stay off the
 * caller's thread. The result comes back as a queued call that emits written() in the thread
 * m_context lives in.
 */
#include "platform/linux/swaysnippetwriter.h"

#include "core/support/atomicfile.h"
#include "core/support/serialqueue.h"
#include "platform/linux/swayipc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// True when sway ran `command` and said it succeeded.
bool runSwayCommand(const QByteArray &socketPath, const QByteArray &command)
{
    const std::optional<QByteArray> answer =
        SwayIpc::request(SwayIpc::Message::RunCommand, command, socketPath);
    // No answer or unreadable JSON leaves the array empty, which must count as failure: all_of
    // alone would call it success.
    const QJsonArray results = answer ? QJsonDocument::fromJson(*answer).array() : QJsonArray();
    return !results.isEmpty() &&
           std::all_of(results.cbegin(), results.cend(), [](const QJsonValue &result) {
               return result[QLatin1String("success")].toBool();
           });
}

} // namespace

SwaySnippetWriter::SwaySnippetWriter(QObject *parent)
    : QObject(parent)
    , m_queue(std::make_unique<SerialQueue>(u"sway configuration"_s))
{}

// Defined here, where SerialQueue is a complete type, as unique_ptr needs to delete it.
SwaySnippetWriter::~SwaySnippetWriter() = default;

void SwaySnippetWriter::write(const QString &path, const QString &text)
{
    post(path, text, false);
}

void SwaySnippetWriter::rewriteIfPresent(const QString &path, const QString &text)
{
    post(path, text, true);
}

void SwaySnippetWriter::post(const QString &path, const QString &text, bool onlyIfPresent)
{
    // Read on the caller's thread and handed to the job by value.
    const QByteArray socketPath = qgetenv("SWAYSOCK");
    m_queue->post([this, path, bytes = text.toUtf8(), socketPath, onlyIfPresent] {
        // A missing, unreadable or unchanged file ends the job quietly, without written().
        if (onlyIfPresent) {
            QFile present(path);
            if (!present.open(QIODevice::ReadOnly) || present.readAll() == bytes)
                return;
        }
        QString problem;
        if (!QDir().mkpath(QFileInfo(path).path()))
            problem = u"The folder “%1” could not be made."_s.arg(QFileInfo(path).path());
        else if (const std::optional<QString> refused = AtomicFile::write(path, bytes))
            problem = *refused;
        // A failed write skips the reload and leaves reloaded false.
        const bool reloaded = problem.isEmpty() && runSwayCommand(socketPath, "reload");
        QMetaObject::invokeMethod(
            &m_context,
            [this, path, problem, reloaded] { Q_EMIT written(path, problem, reloaded); },
            Qt::QueuedConnection);
    });
}
