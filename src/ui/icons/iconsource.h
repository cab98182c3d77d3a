#pragma once

#include "core/model/vantle.h"

#include <QImage>

#include <functional>

// Where tiles get their icons. A source answers at once and may call
// `updated` later (main thread) when a better icon for that Vantle exists.
class IconSource {
public:
    struct Icon {
        QImage image;
        // A template is a shape: the tile paints it in the Vantle's tint.
        bool isTemplate = false;
    };

    virtual ~IconSource() = default;
    virtual Icon icon(const Vantle &vantle, double side, double devicePixelRatio) = 0;

    std::function<void(const QUuid &id)> updated;
};
