#pragma once

#include "core/model/vantle.h"
#include "core/store/vantlelocation.h"
#include "core/support/serialqueue.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

class ImageDecoder;

// The desktop's pictures of local files, folders and applications, looked up
// off the UI thread (a network folder may take its time to answer): a file's
// content type names icons of the desktop's theme; an application's desktop
// file names its own icon, a theme name or a picture file.
class LocalIcons : public QObject {
    Q_OBJECT

public:
    struct Found {
        // Most specific first; empty when nothing is found (or the item is
        // not on this computer).
        QStringList themeNames;
        // A picture file named by a desktop file, decoded.
        QVariant image;
    };

    explicit LocalIcons(const ImageDecoder &decoder, QObject *parent = nullptr);
    ~LocalIcons() override;

    void setLocator(VantleLocator locator) { m_locator = std::move(locator); }
    // Answers with `found`; answers to questions asked before `clear` never come.
    void ask(const Vantle &vantle);
    void clear() { ++m_epoch; }
    void waitForIdle() { m_queue.waitForIdle(); }

    // The icon of the item at `path` (reads the disk).
    static Found lookUp(const QString &path, const ImageDecoder &decoder);

Q_SIGNALS:
    void found(const QUuid &id, const QString &target, const LocalIcons::Found &icon);

private:
    const ImageDecoder &m_decoder;
    // Called on the worker.
    VantleLocator m_locator;
    int m_epoch = 0;
    // Last: its jobs refer to the members above and finish before they go.
    SerialQueue m_queue;
};
