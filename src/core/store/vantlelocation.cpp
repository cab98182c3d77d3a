/*
 * Turns a target that is not local into a URL, and for a local one returns the first of up to
 * three candidate paths that exists on disk.
 */
#include "core/store/vantlelocation.h"

#include "core/destinations/destinationparser.h"
#include "core/ports/bookmarks.h"

#include <QFileInfo>

namespace VantleLocation {

std::optional<QUrl> locate(const Vantle &vantle, const QString &deviceID,
                           const Bookmarks &bookmarks)
{
    const auto local = DestinationParser::localURL(vantle.target, vantle.kind);
    if (!local) {
        const QUrl url(vantle.target, QUrl::TolerantMode);
        return url.isValid() && !url.isEmpty() ? std::optional<QUrl>(url) : std::nullopt;
    }
    // A device without an entry gives an empty string and falls through to the bookmark, as does a
    // path that no longer exists.
    const QString replacement = vantle.perMacTargets.value(deviceID);
    if (!replacement.isEmpty() && QFileInfo::exists(replacement))
        return QUrl::fromLocalFile(replacement);
    if (vantle.bookmarkData) {
        if (const auto resolved = bookmarks.resolve(*vantle.bookmarkData);
            resolved && QFileInfo::exists(resolved->path))
            return QUrl::fromLocalFile(resolved->path);
    }
    if (QFileInfo::exists(local->toLocalFile()))
        return local;
    return std::nullopt;
}

} // namespace VantleLocation
