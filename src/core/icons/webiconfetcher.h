#pragma once

#include "core/support/boundedrequest.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QUrl>
#include <QVariant>

class ImageDecoder;
class QNetworkReply;

// Downloads website icons: at most one download a key, trying the site's
// touch icon and then its favicon, each request bounded in time, in size and
// in where it may be redirected. Bodies are decoded off the UI thread; results
// arrive on the UI thread. A `reset` drops every download under way.
class WebIconFetcher : public QObject {
    Q_OBJECT

public:
    using Limits = BoundedRequest::Limits;

    explicit WebIconFetcher(const ImageDecoder &decoder, QObject *parent = nullptr);
    WebIconFetcher(const ImageDecoder &decoder, Limits limits, QObject *parent = nullptr);
    ~WebIconFetcher() override;

    // Starts the download of the key's icon; false when one is under way or
    // the target gives no address to ask. A target without an address stays
    // pending until `reset`, so that it is not tried again.
    bool fetch(const QString &key, const QString &target);
    bool isPending(const QString &key) const { return m_pending.contains(key); }
    // Forgets every download under way: their results never arrive.
    void reset();
    // Blocks until the bodies handed to decoding are decoded (their answers
    // are then queued for this thread).
    void waitForDecodes() { m_decoding.waitForDone(); }

Q_SIGNALS:
    // The first candidate that answered with an image: its body as received.
    void fetched(const QString &key, const QByteArray &body, const QVariant &image);
    // No candidate gave an image (or none could be asked).
    void failed(const QString &key);

private:
    struct Download {
        QString key;
        QList<QUrl> candidates;
        int generation = 0;
    };

    void request(const Download &download, qsizetype index);
    void answered(QNetworkReply *reply, const Download &download, qsizetype index);
    void decoded(const Download &download, qsizetype index, const QByteArray &body,
                 const QVariant &image);
    void finish(const Download &download);

    const ImageDecoder &m_decoder;
    const Limits m_limits;
    QNetworkAccessManager m_network;
    QSet<QString> m_pending;
    int m_generation = 0;
    // Last: its decodes refer to the decoder and finish before the rest goes.
    QThreadPool m_decoding;
};
