#include "core/icons/webiconfetcher.h"

#include "core/icons/webiconaddress.h"
#include "core/ports/imagedecoder.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

} // namespace

WebIconFetcher::WebIconFetcher(const ImageDecoder &decoder, QObject *parent)
    : WebIconFetcher(decoder, Limits{}, parent)
{}

WebIconFetcher::WebIconFetcher(const ImageDecoder &decoder, Limits limits, QObject *parent)
    : QObject(parent)
    , m_decoder(decoder)
    , m_limits(limits)
    , m_network(this)
{
    m_decoding.setMaxThreadCount(2);
}

WebIconFetcher::~WebIconFetcher()
{
    // Replies end with the network below; none of them may call back.
    const auto replies = m_network.findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        reply->disconnect(this);
        reply->abort();
    }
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
        finish(download);
        Q_EMIT failed(download.key);
        return;
    }
    QNetworkRequest request(download.candidates[index]);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Dodazev/1.0"_s);
    // Bodies are counted as they arrive: no compressed body may expand past
    // the bound behind that count.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maximumRedirects);

    QNetworkReply *reply = m_network.get(request);
    // Held to, not read as a hint: a site that trickles its body ends here.
    QTimer::singleShot(m_limits.timeout, Qt::PreciseTimer, reply, &QNetworkReply::abort);
    // Reading stops when the buffer is past the bound, so that it cannot grow
    // before the progress below ends the reply.
    reply->setReadBufferSize(2 * m_limits.maximumBody);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &to) {
        if (isWebAddress(to))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maximum = m_limits.maximumBody] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maximum)
            reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, maximum = m_limits.maximumBody] {
        if (reply->bytesAvailable() > maximum)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, download, index] { answered(reply, download, index); });
}

void WebIconFetcher::answered(QNetworkReply *reply, const Download &download, qsizetype index)
{
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        request(download, index + 1);
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty() || body.size() > m_limits.maximumBody) {
        request(download, index + 1);
        return;
    }
    m_decoding.start([this, self = QPointer(this), download, index, body] {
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
    if (!image.isValid()) {
        request(download, index + 1);
        return;
    }
    finish(download);
    Q_EMIT fetched(download.key, body, image);
}

void WebIconFetcher::finish(const Download &download)
{
    if (download.generation == m_generation)
        m_pending.remove(download.key);
}
