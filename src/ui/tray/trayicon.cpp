#include "ui/tray/trayicon.h"

#include "ui/icons/symbolcatalog.h"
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
    // A template: drawn in the text colour of the desktop's palette.
    const Look look{choice, filled, QGuiApplication::palette().color(QPalette::WindowText),
                    qApp->devicePixelRatio()};
    if (m_drawn == look)
        return;
    m_drawn = look;
    ++m_drawings;
    QIcon icon;
    if (const std::optional<QImage> image = MenuBarIcon::image(
            trayIconSymbol(choice, filled), choice == MenuIconChoice::Dot, look.ratio))
        icon = QIcon(QPixmap::fromImage(SymbolCatalog::tinted(*image, look.tint)));
    m_icon->setIcon(icon);
    m_icon->show();
}
