/*
 * Loads typed settings from a JSON file when constructed and writes them back through a serial
 * queue. A change reaches changedValues(), which schedules one write() for the current turn of the
 * event loop; write() takes a snapshot and posts it to the queue. The values and the scheduling
 * flag stay on the caller's side, while the job's results are shared under m_resultMutex.
 * decodeValue() and encodeValue() must stay a matching pair, or stored settings read as absent.
 */
#include "platform/linux/jsondefaultsstore.h"

#include "core/support/atomicfile.h"
#include "core/support/serialqueue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Unwraps one {"type": value} object. The tag and the JSON type must agree: {"int": 7} gives 7,
// while {"int": "7"} or an object with two members gives nullopt.
std::optional<QVariant> decodeValue(const QJsonValue &wrapped)
{
    const QJsonObject object = wrapped.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString type = object.begin().key();
    const QJsonValue value = object.begin().value();
    if (type == u"bool" && value.isBool())
        return QVariant(value.toBool());
    // JSON has one number type, so the tag alone tells an integer from a double that happens to be
    // whole.
    if (type == u"int" && value.isDouble())
        return QVariant(value.toInteger());
    if (type == u"double" && value.isDouble())
        return QVariant(value.toDouble());
    if (type == u"text" && value.isString())
        return QVariant(value.toString());
    if (type == u"bytes" && value.isString()) {
        auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return QVariant(*decoded);
        return std::nullopt;
    }
    if (type == u"map" && value.isObject()) {
        DefaultsStore::TextMap map;
        const QJsonObject entries = value.toObject();
        // One entry that is not text rejects the whole map, so no partly read map is returned.
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (!it.value().isString())
                return std::nullopt;
            map.insert(it.key(), it.value().toString());
        }
        return QVariant::fromValue(map);
    }
    return std::nullopt;
}

// Chooses the tag by the exact stored type, without conversion: whole numbers have to be held as
// qint64. A value that matches none of the tests is taken as a TextMap, so a new type needs its
// branch before that.
QJsonValue encodeValue(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<bool>())
        return QJsonObject{{u"bool"_s, value.toBool()}};
    if (type == QMetaType::fromType<qint64>())
        return QJsonObject{{u"int"_s, value.toLongLong()}};
    if (type == QMetaType::fromType<double>())
        return QJsonObject{{u"double"_s, value.toDouble()}};
    if (type == QMetaType::fromType<QString>())
        return QJsonObject{{u"text"_s, value.toString()}};
    // JSON strings hold Unicode text, so raw bytes go through Base64, which is plain ASCII.
    if (type == QMetaType::fromType<QByteArray>())
        return QJsonObject{{u"bytes"_s, QString::fromLatin1(value.toByteArray().toBase64())}};
    QJsonObject entries;
    const auto map = value.value<DefaultsStore::TextMap>();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.insert(it.key(), it.value());
    return QJsonObject{{u"map"_s, entries}};
}

} // namespace

JsonDefaultsStore::JsonDefaultsStore(QString path)
    : m_path(std::move(path))
    , m_queue(std::make_unique<SerialQueue>(u"Settings file"_s))
{
    read();
}

JsonDefaultsStore::~JsonDefaultsStore()
{
    flush();
}

// Writes at once rather than waiting for the event loop. The call queued by changedValues() may
// still arrive later, but finds m_scheduled false and does nothing.
void JsonDefaultsStore::flush()
{
    if (m_scheduled)
        write();
    m_queue->waitForIdle();
}

QString JsonDefaultsStore::writeError() const
{
    const QMutexLocker lock(&m_resultMutex);
    return m_writeError;
}

int JsonDefaultsStore::writes() const
{
    const QMutexLocker lock(&m_resultMutex);
    return m_writes;
}

QString JsonDefaultsStore::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/Morvane/Dodazev/preferences.json"_s;
}

void JsonDefaultsStore::read()
{
    // A link is read and replaced at the file it leads to, and stays a link.
    const QString path = AtomicFile::resolvedPath(m_path);
    const AtomicFile::Contents contents =
        AtomicFile::read(path, 0, std::numeric_limits<qint64>::max());
    // m_writable stays true here, so the first change can create the file.
    if (contents.outcome == AtomicFile::Contents::Outcome::Missing)
        return;
    if (contents.info && !S_ISREG(contents.info->st_mode)) {
        // A FIFO or a folder: nothing to read, nor to replace.
        m_writable = false;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = contents.outcome == AtomicFile::Contents::Outcome::Read
                                       ? QJsonDocument::fromJson(contents.bytes, &error)
                                       : QJsonDocument();
    if (document.isObject()) {
        QHash<QString, QVariant> values;
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // A single value of an unknown form reads as absent; the rest stays.
            if (const auto value = decodeValue(it.value()))
                values.insert(it.key(), *value);
        }
        replaceValues(std::move(values));
        return;
    }
    // Unreadable: keep it under a new name and start empty.
    const QFileInfo info(path);
    m_setAsidePath = info.absolutePath() + u'/' + info.completeBaseName() + u".unreadable-"_s +
                     QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'"_s) +
                     u".json"_s;
    // QFile::rename() does not replace an existing file, so an earlier copy of the same name makes
    // this fail. Writing is then barred for the life of the object.
    if (!QFile::rename(path, m_setAsidePath)) {
        m_setAsidePath.clear();
        m_writable = false;
    }
}

// Returning before m_scheduled is set keeps flush() from writing over a file that could not be
// moved aside.
void JsonDefaultsStore::changedValues()
{
    if (!m_writable) {
        const QMutexLocker lock(&m_resultMutex);
        m_writeError = u"The settings file “%1” cannot be read and is left as it is."_s.arg(m_path);
        return;
    }
    if (m_scheduled)
        return;
    m_scheduled = true;
    // With m_context as the receiver, a call still queued when the store is destroyed is dropped,
    // so the captured pointer is not used afterwards.
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            if (m_scheduled)
                write();
        },
        Qt::QueuedConnection);
}

void JsonDefaultsStore::write()
{
    // Cleared first, so that a change made after this snapshot schedules another write.
    m_scheduled = false;
    QJsonObject object;
    for (auto it = values().cbegin(); it != values().cend(); ++it)
        object.insert(it.key(), encodeValue(it.value()));
    // The JSON bytes are made here, on the calling thread, and moved into the job, so the worker
    // does not read the values while they change.
    m_queue->post([this, bytes = QJsonDocument(object).toJson(QJsonDocument::Indented)] {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        const auto error = AtomicFile::write(m_path, bytes);
        // Locked only after the disk work, so writeError() and writes() do not wait for a slow
        // disk.
        const QMutexLocker lock(&m_resultMutex);
        m_writeError = error.value_or(QString());
        ++m_writes;
    });
}
