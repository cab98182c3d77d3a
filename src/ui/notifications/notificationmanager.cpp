#include "ui/notifications/notificationmanager.h"

#include "core/ports/notifier.h"
#include "core/support/atomicfile.h"
#include "ui/icons/iconsource.h"
#include "ui/icons/symbolcatalog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

constexpr int side = 160;
const QColor systemGreen(52, 199, 89);

} // namespace

NotificationManager::NotificationManager(Notifier &notifier, IconSource &icons, QString folder,
                                         QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_icons(icons)
    , m_folder(std::move(folder))
{}

QString NotificationManager::standardFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(u"com.morvane.Dodazev/Notifications"_s);
}

QImage NotificationManager::badge(const QImage &icon)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!icon.isNull()) {
        const QSize fitted = icon.size().scaled(120, 120, Qt::KeepAspectRatio);
        const QRect target(
            QPoint(20 + (120 - fitted.width()) / 2, 20 + (120 - fitted.height()) / 2), fitted);
        painter.drawImage(target, icon);
    }
    // The lower right corner.
    painter.setPen(Qt::NoPen);
    painter.setBrush(systemGreen);
    painter.drawEllipse(QRect(102, 98, 52, 52));
    const QImage check = SymbolCatalog::tinted(SymbolCatalog::image(u"checkmark"_s, 30), Qt::white);
    painter.drawImage(QRect(113, 109, 30, 30), check);
    return image;
}

void NotificationManager::notifyAdded(const Vantle &vantle)
{
    // A website icon that is not cached yet gives the kind's symbol.
    IconSource::Icon icon = m_icons.icon(vantle, 120, 1);
    if (icon.isTemplate)
        icon.image = SymbolCatalog::tinted(icon.image, QColor(90, 90, 95));
    const QString path = m_folder + u'/' + vantle.id.toString(QUuid::WithoutBraces) + u".png"_s;
    const QPointer<NotificationManager> self(this);
    m_queue.post([self, vantle, image = icon.image, path, folder = m_folder] {
        // Without a picture the notification still comes.
        std::optional<QString> written;
        QByteArray png;
        QBuffer buffer(&png);
        if (!folder.isEmpty() && QDir().mkpath(folder) && buffer.open(QIODevice::WriteOnly) &&
            badge(image).save(&buffer, "PNG") && !AtomicFile::write(path, png))
            written = path;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, vantle, written] {
                if (self)
                    self->post(vantle, written);
            },
            Qt::QueuedConnection);
    });
}

void NotificationManager::post(const Vantle &vantle, const std::optional<QString> &imagePath)
{
    m_notifier.post(Notification{.identifier = u"vantle-added-"_s +
                                               vantle.id.toString(QUuid::WithoutBraces).toUpper(),
                                 .title = u"Vantle Added"_s,
                                 .body = vantle.name + u'\n' + vantle.target,
                                 .imagePath = imagePath});
}
