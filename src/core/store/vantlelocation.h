#pragma once

#include "core/model/vantle.h"

#include <QUrl>

#include <functional>
#include <optional>

class Bookmarks;

// Where a Vantle's destination is on this computer: this computer's own path
// for it, else where its bookmark leads, else its target, when that item
// exists; any other target as its address. Reads the file system.
using VantleLocator = std::function<std::optional<QUrl>(const Vantle &)>;

namespace VantleLocation {

std::optional<QUrl> locate(const Vantle &vantle, const QString &deviceID,
                           const Bookmarks &bookmarks);

} // namespace VantleLocation
