#pragma once

#include "core/support/serialqueue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

class ImageDecoder;

// The website icons kept between runs: one file a key in the cache folder,
// holding the body the site sent. Every file operation runs on a worker
// thread, in the order asked; answers come back on the thread that asked.
class WebIconDiskCache : public QObject {
    Q_OBJECT

public:
    WebIconDiskCache(const QString &folder, const ImageDecoder &decoder, QObject *parent = nullptr);
    ~WebIconDiskCache() override;

    const QString &folder() const { return m_folder; }
    QString filePath(const QString &key) const;

    // Answers with `loaded` when the key's file holds an image, else `missing`.
    void load(const QString &key);
    // Writes the file whole (a failure is ignored: the icon is fetched again).
    void store(const QString &key, const QByteArray &body);
    // Removes the folder with every file; answers to loads asked before never come.
    void clear();

    // Blocks until every operation asked so far has run (the answers are then
    // queued for the asking thread).
    void waitForIdle();

Q_SIGNALS:
    void loaded(const QString &key, const QVariant &image);
    void missing(const QString &key);

private:
    void answer(int epoch, const QString &key, const QVariant &image);

    const QString m_folder;
    const ImageDecoder &m_decoder;
    int m_epoch = 0;
    // Last: its jobs refer to the members above and finish before they go.
    SerialQueue m_queue;
};
