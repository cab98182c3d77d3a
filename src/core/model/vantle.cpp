/*
 * Reduces a target to a normalized text, by rules that depend on its kind.
 */
#include "core/model/vantle.h"

#include "core/support/paths.h"

#include <QUrl>

QString Vantle::normalizedTarget() const
{
    switch (kind.value()) {
    case VantleKind::Email: return target.toLower();
    case VantleKind::Web: {
        QUrl url(target, QUrl::TolerantMode);
        // A web target without a scheme, such as "foo/bar", leaves the switch and is standardized
        // as a path.
        if (!url.isValid() || url.scheme().isEmpty())
            break;
        url.setFragment(QString());
        if (url.path() == u"/")
            url.setPath(QString());
        const QString rebuilt = url.toString(QUrl::FullyEncoded);
        return (rebuilt.isEmpty() ? target : rebuilt).toLower();
    }
    default: break;
    }
    return Paths::standardized(target);
}
