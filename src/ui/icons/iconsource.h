#pragma once

#include "core/model/vantle.h"

#include <QImage>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

// Where tiles get their icons. A source answers at once and may emit
// `updated` later (main thread) when a better icon for that Vantle exists.
class IconSource : public QObject {
    Q_OBJECT

public:
    struct Icon {
        QImage image;
        // A template is a shape: the tile paints it in the Vantle's tint.
        bool isTemplate = false;
    };
    // Where a local Vantle's item is on this computer; called off the UI thread.
    using Locator = std::function<std::optional<QUrl>(const Vantle &)>;

    virtual ~IconSource() = default;
    virtual Icon icon(const Vantle &vantle, double side, double devicePixelRatio) = 0;
    virtual void setLocator(Locator) {}
    // Forgets every icon it keeps and asks for them again.
    virtual void refresh() {}

Q_SIGNALS:
    void updated(const QUuid &id);
    // Every icon may have changed.
    void allChanged();
};
