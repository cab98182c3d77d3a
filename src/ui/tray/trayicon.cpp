#include "ui/tray/trayicon.h"

#include "platform/linux/statusnotifierhost.h"
#include "ui/icons/symbolcatalog.h"
#include "ui/shelf/appearance.h"
#include "ui/tray/menubaricon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QSystemTrayIcon>

namespace {

// The symbol of the tray icon for the menu-icon settings.
QString trayIconSymbol(MenuIconChoice icon, bool filled)
{
    switch (icon) {
    case MenuIconChoice::Link: return QStringLiteral("link");
    case MenuIconChoice::Bookmark:
        return filled ? QStringLiteral("bookmark.fill") : QStringLiteral("bookmark");
    case MenuIconChoice::Star: return filled ? QStringLiteral("star.fill") : QStringLiteral("star");
    case MenuIconChoice::Dot: return QStringLiteral("circle.fill");
    }
    return QStringLiteral("link");
}

// The desktop's symbolic icon for the same choice: a tray host recolours it
// for its panel, light or dark.
QString symbolicName(MenuIconChoice icon, bool filled)
{
    switch (icon) {
    case MenuIconChoice::Link: return QStringLiteral("insert-link-symbolic");
    case MenuIconChoice::Bookmark: return QStringLiteral("user-bookmarks-symbolic");
    case MenuIconChoice::Star:
        return filled ? QStringLiteral("starred-symbolic") : QStringLiteral("non-starred-symbolic");
    case MenuIconChoice::Dot: return QStringLiteral("media-record-symbolic");
    }
    return QStringLiteral("insert-link-symbolic");
}

} // namespace

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
{}

TrayIcon::~TrayIcon() = default;

void TrayIcon::update(bool visible, MenuIconChoice choice, bool filled)
{
    if (!visible) {
        m_icon.reset();
        m_drawn.reset();
        return;
    }
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        m_icon->setToolTip(QStringLiteral("Dodazev"));
        connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Context)
                        Q_EMIT menuRequested(QCursor::pos());
                    else if (reason == QSystemTrayIcon::Trigger ||
                             reason == QSystemTrayIcon::DoubleClick)
                        Q_EMIT activated();
                });
    }
    // The panel's colours are the desktop's, whatever look the program's own
    // windows take: a symbolic icon a StatusNotifierItem host recolours, else
    // (an XEmbed tray) a template drawn in the desktop palette's text colour.
    const QString name = symbolicName(choice, filled);
    const bool byName = StatusNotifierHost::isPresent() && QIcon::hasThemeIcon(name);
    const Look look{choice, filled,
                    byName ? QColor() : Appearance::desktopPalette().color(QPalette::WindowText),
                    qApp->devicePixelRatio(), byName};
    if (m_drawn == look)
        return;
    m_drawn = look;
    ++m_drawings;
    QIcon icon;
    if (byName)
        icon = QIcon::fromTheme(name);
    else if (const std::optional<QImage> image = MenuBarIcon::image(
                 trayIconSymbol(choice, filled), choice == MenuIconChoice::Dot, look.ratio))
        icon = QIcon(QPixmap::fromImage(SymbolCatalog::tinted(*image, look.tint)));
    m_icon->setIcon(icon);
    m_icon->show();
}
