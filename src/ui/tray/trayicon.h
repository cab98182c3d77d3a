#pragma once

#include "core/store/settingenumerations.h"

#include <QColor>
#include <QObject>
#include <QPoint>

#include <memory>
#include <optional>

class QSystemTrayIcon;

// The icon in the desktop's tray: shown or removed as the settings say, in the
// panel's colours (a symbolic icon of the desktop's theme for a
// StatusNotifierItem host, else drawn in the desktop palette's text colour),
// and drawn again only when its setting, the palette or the pixel ratio changed.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    void update(bool visible, MenuIconChoice choice, bool filled);
    // None while hidden.
    QSystemTrayIcon *icon() const { return m_icon.get(); }
    // How many times the icon was drawn (for tests).
    int drawings() const { return m_drawings; }

Q_SIGNALS:
    // A primary or double click.
    void activated();
    // A secondary click, at this place on the screen.
    void menuRequested(const QPoint &globalPosition);

private:
    struct Look {
        MenuIconChoice choice;
        bool filled;
        QColor tint;
        double ratio;
        bool byName;
        friend bool operator==(const Look &, const Look &) = default;
    };

    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::optional<Look> m_drawn;
    int m_drawings = 0;
};
