/*
 * Finds icons for items on this computer without blocking the thread that asks. `ask` posts a job
 * to a serial queue; the job resolves the location, calls `lookUp` and queues the answer back to
 * the object's own thread. There the epoch is compared, so that answers from before a `clear` are
 * dropped.
 */
#include "core/icons/localicons.h"

#include "core/destinations/desktopentry.h"
#include "core/ports/imagedecoder.h"
#include "core/support/atomicfile.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 maximumPictureFile = 4 << 20;

} // namespace

LocalIcons::LocalIcons(const ImageDecoder &decoder, QObject *parent)
    : QObject(parent)
    , m_decoder(decoder)
    , m_queue(u"Local icons"_s)
{}

LocalIcons::~LocalIcons() = default;

void LocalIcons::ask(const Vantle &vantle)
{
    // The epoch and the locator are copied while still on the asking thread, so a later
    // `setLocator` or `clear` does not change a job already posted.
    m_queue.post([this, self = QPointer(this), epoch = m_epoch, vantle, locator = m_locator] {
        const std::optional<QUrl> url = locator ? locator(vantle) : std::nullopt;
        // An unresolved or remote location still gets an answer, an empty one.
        const Found icon =
            url && url->isLocalFile() ? lookUp(url->toLocalFile(), m_decoder) : Found{};
        QMetaObject::invokeMethod(
            self,
            [self, epoch, id = vantle.id, target = vantle.target, icon] {
                if (epoch == self->m_epoch)
                    Q_EMIT self->found(id, target, icon);
            },
            Qt::QueuedConnection);
    });
}

LocalIcons::Found LocalIcons::lookUp(const QString &path, const ImageDecoder &decoder)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    Found found;
    if (info.isFile() && path.endsWith(u".desktop"_s)) {
        // An unreadable desktop file counts as one that names no icon.
        const QString icon =
            DesktopEntry::read(path, DesktopEntry::messagesLocale()).value_or(DesktopEntry{}).icon;
        if (icon.startsWith(u'/')) {
            const AtomicFile::Contents picture = AtomicFile::read(icon, 0, maximumPictureFile);
            // If the picture cannot be read, the image stays invalid and the theme name added
            // below serves instead.
            if (picture.outcome == AtomicFile::Contents::Outcome::Read)
                found.image = decoder.decode(picture.bytes);
        } else if (!icon.isEmpty()) {
            found.themeNames.append(icon);
        }
        found.themeNames.append(u"application-x-executable"_s);
        return found;
    }
    const QMimeDatabase types;
    const QMimeType type =
        info.isDir() ? types.mimeTypeForName(u"inode/directory"_s) : types.mimeTypeForFile(info);
    // The specific name goes before the generic one; empty and repeated names are passed over.
    for (const QString &name : {type.iconName(), type.genericIconName()}) {
        if (!name.isEmpty() && !found.themeNames.contains(name))
            found.themeNames.append(name);
    }
    found.themeNames.append(info.isDir() ? u"folder"_s : u"text-x-generic"_s);
    return found;
}
