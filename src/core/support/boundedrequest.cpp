#include "core/support/boundedrequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace BoundedRequest {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

QNetworkReply *get(QNetworkAccessManager &network, const QUrl &url, const Limits &limits)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Dodazev/1.0"_s);
    // Bodies are counted as they arrive: no compressed body may expand past
    // the bound behind that count.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maximumRedirects);

    QNetworkReply *reply = network.get(request);
    // Held to, not read as a hint: a site that trickles its body ends here.
    QTimer::singleShot(limits.timeout, Qt::PreciseTimer, reply, &QNetworkReply::abort);
    // Reading pauses when the buffer is full, so that it cannot grow before
    // the checks below end the reply.
    reply->setReadBufferSize(2 * limits.maximumBody);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &to) {
        if (isWebAddress(to))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    QObject::connect(
        reply, &QNetworkReply::metaDataChanged, reply, [reply, maximum = limits.maximumBody] {
            if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maximum)
                reply->abort();
        });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, maximum = limits.maximumBody] {
                         if (reply->bytesAvailable() > maximum)
                             reply->abort();
                     });
    return reply;
}

std::optional<QByteArray> body(QNetworkReply &reply, const Limits &limits)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.error() != QNetworkReply::NoError || status < 200 || status > 299)
        return std::nullopt;
    QByteArray bytes = reply.readAll();
    if (bytes.isEmpty() || bytes.size() > limits.maximumBody)
        return std::nullopt;
    return bytes;
}

} // namespace BoundedRequest
