#pragma once

#include "core/model/vantle.h"
#include "core/store/vantlelocation.h"

#include <QImage>
#include <QObject>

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

    virtual ~IconSource() = default;
    virtual Icon icon(const Vantle &vantle, double side, double devicePixelRatio) = 0;
    // Where local Vantles' items are; called off the UI thread.
    virtual void setLocator(VantleLocator) {}
    // Forgets every icon it keeps and asks for them again.
    virtual void refresh() {}

Q_SIGNALS:
    void updated(const QUuid &id);
    // Every icon may have changed.
    void allChanged();
};
