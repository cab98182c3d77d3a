/*
 * Turns a list of added Vantles into one notification. The icon and the texts are taken on the
 * caller's thread, the picture is drawn and converted to raw bytes in a job on `m_queue`, and the
 * finished notification goes back to the application's thread, where the notifier is called. The
 * same queue clears the old folder first.
 */
#include "ui/notifications/notificationmanager.h"

#include "core/ports/notifier.h"
#include "core/support/textunits.h"
#include "ui/icons/iconsource.h"
#include "ui/icons/symbolcatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// In pixels. The positions in `badge` are fixed to fit it: a margin of 20, an icon box of 120 and
// again 20 make 160.
constexpr int side = 160;
const QColor systemGreen(52, 199, 89);

} // namespace

NotificationManager::NotificationManager(Notifier &notifier, IconSource &icons,
                                         const QString &oldFolder, QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_icons(icons)
{
    // An empty path must not get through: QDir takes it as the current directory, which would then
    // be removed.
    if (!oldFolder.isEmpty())
        m_queue.post([oldFolder] { QDir(oldFolder).removeRecursively(); });
}

QString NotificationManager::standardFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(u"com.morvane.Dodazev/Notifications"_s);
}

QImage NotificationManager::badge(const QImage &icon)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!icon.isNull()) {
        // Fits the longer side to 120 and centres the other, enlarging small icons too: 64 × 32
        // becomes 120 × 60 at (20, 50). A null icon leaves just the check.
        const QSize fitted = icon.size().scaled(120, 120, Qt::KeepAspectRatio);
        const QRect target(
            QPoint(20 + (120 - fitted.width()) / 2, 20 + (120 - fitted.height()) / 2), fitted);
        painter.drawImage(target, icon);
    }
    // The lower right corner.
    painter.setPen(Qt::NoPen);
    painter.setBrush(systemGreen);
    // The circle and the check share the centre (128, 124); move both together.
    painter.drawEllipse(QRect(102, 98, 52, 52));
    const QImage check = SymbolCatalog::tinted(SymbolCatalog::image(u"checkmark"_s, 30), Qt::white);
    painter.drawImage(QRect(113, 109, 30, 30), check);
    return image;
}

std::pair<QString, QString> NotificationManager::texts(const QList<Vantle> &added)
{
    if (added.size() == 1)
        return {u"Vantle Added"_s, TextUnits::firstFew({added[0].name, added[0].target}, 2)};
    constexpr qsizetype named = 3;
    QStringList names;
    // `first()` must not ask for more than the list holds, hence the minimum. The full count goes
    // to `firstFew` beside the names.
    for (const Vantle &vantle : added.first(std::min(added.size(), named)))
        names << vantle.name;
    return {u"%1 Vantles Added"_s.arg(added.size()),
            TextUnits::firstFew(names, named, added.size())};
}

void NotificationManager::notifyAdded(const QList<Vantle> &added)
{
    if (added.isEmpty())
        return;
    // The first one's icon; a website icon that is not cached yet gives the
    // kind's symbol.
    const Vantle &first = added.first();
    IconSource::Icon icon = m_icons.icon(first, 120, 1);
    // Tinted before the job captures the image, so the job needs nothing from `m_icons`.
    if (icon.isTemplate)
        icon.image = SymbolCatalog::tinted(icon.image, QColor(90, 90, 95));
    const auto [title, body] = texts(added);
    // The manager may be destroyed before the picture is ready, so the job holds a guarded
    // pointer, not `this`.
    const QPointer<NotificationManager> self(this);
    m_queue.post([self, image = icon.image,
                  notification =
                      Notification{.identifier = u"vantle-added-"_s +
                                                 first.id.toString(QUuid::WithoutBraces).toUpper(),
                                   .title = title,
                                   .body = body}]() mutable {
        // Fixes the byte order as red, green, blue, alpha and undoes the premultiplied alpha used
        // for drawing.
        const QImage picture = badge(image).convertToFormat(QImage::Format_RGBA8888);
        QByteArray rgba;
        rgba.reserve(picture.width() * picture.height() * 4);
        // Copied row by row, so that no padding at the end of a scan line gets in: 640 bytes a
        // row, 102400 in all.
        for (int y = 0; y < picture.height(); ++y)
            rgba.append(reinterpret_cast<const char *>(picture.constScanLine(y)),
                        picture.width() * 4);
        notification.image = NotificationImage{picture.width(), picture.height(), rgba};
        // `self` is tested when the call arrives on the application's thread; if the manager is
        // gone by then, the notification is dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, notification] {
                if (self)
                    self->m_notifier.post(notification);
            },
            Qt::QueuedConnection);
    });
}
