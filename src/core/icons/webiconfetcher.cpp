/*
 * Fetches a site's icon by trying its candidate addresses in turn. `request` asks for one address,
 * `answered` passes the body to a decoding thread, and `decoded` either reports the image or moves
 * on to the next index. Each download carries the generation it began in, so after a `reset` the
 * old ones end silently. The set of pending keys prevents a second download of the same key.
 */
#include "core/icons/webiconfetcher.h"

#include "core/icons/webiconaddress.h"
#include "core/ports/imagedecoder.h"
#include "core/support/boundedrequest.h"

#include <QNetworkReply>
#include <QPointer>

using namespace Qt::StringLiterals;

WebIconFetcher::WebIconFetcher(const ImageDecoder &decoder, QObject *parent)
    : WebIconFetcher(decoder, Limits{}, parent)
{}

WebIconFetcher::WebIconFetcher(const ImageDecoder &decoder, Limits limits, QObject *parent)
    : QObject(parent)
    , m_decoder(decoder)
    , m_limits(limits)
    , m_network(this)
{
    // At most two bodies are decoded at the same time.
    m_decoding.setMaxThreadCount(2);
}

WebIconFetcher::~WebIconFetcher()
{
    // Replies end with the network below; none of them may call back.
    const auto replies = m_network.findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        // Must come before `abort`, which emits `finished` and would otherwise call `answered`
        // during destruction.
        reply->disconnect(this);
        reply->abort();
    }
    // Decodes under way still use the decoder through this object.
    m_decoding.waitForDone();
}

bool WebIconFetcher::fetch(const QString &key, const QString &target)
{
    if (m_pending.contains(key))
        return false;
    m_pending.insert(key);
    const Download download{key, WebIconAddress::candidates(target), m_generation};
    if (download.candidates.isEmpty())
        return false;
    request(download, 0);
    return true;
}

void WebIconFetcher::reset()
{
    ++m_generation;
    m_pending.clear();
}

void WebIconFetcher::request(const Download &download, qsizetype index)
{
    if (download.generation != m_generation)
        return;
    if (index >= download.candidates.size()) {
        // The key is released before the signal, so a receiver may call `fetch` for it again at
        // once.
        finish(download);
        Q_EMIT failed(download.key);
        return;
    }
    QNetworkReply *reply = BoundedRequest::get(m_network, download.candidates[index], m_limits);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, download, index] { answered(reply, download, index); });
}

void WebIconFetcher::answered(QNetworkReply *reply, const Download &download, qsizetype index)
{
    // Deleted later because this runs inside the reply's own signal.
    reply->deleteLater();
    const std::optional<QByteArray> received = BoundedRequest::body(*reply, m_limits);
    if (!received) {
        request(download, index + 1);
        return;
    }
    // The generation is not checked here: a body that arrives after a `reset` is still decoded,
    // and `decoded` then discards it.
    m_decoding.start([this, self = QPointer(this), download, index, body = *received] {
        const QVariant image = m_decoder.decode(body);
        QMetaObject::invokeMethod(
            self,
            [self, download, index, body, image] { self->decoded(download, index, body, image); },
            Qt::QueuedConnection);
    });
}

void WebIconFetcher::decoded(const Download &download, qsizetype index, const QByteArray &body,
                             const QVariant &image)
{
    if (download.generation != m_generation)
        return;
    // A body that is no image, such as an error page, counts like a failed request.
    if (!image.isValid()) {
        request(download, index + 1);
        return;
    }
    finish(download);
    Q_EMIT fetched(download.key, body, image);
}

void WebIconFetcher::finish(const Download &download)
{
    // After a `reset` the same key may be pending for a newer download, whose entry must stay.
    if (download.generation == m_generation)
        m_pending.remove(download.key);
}
