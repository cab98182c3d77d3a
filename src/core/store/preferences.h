#pragma once

#include "core/destinations/searchenginedefinition.h"
#include "core/shortcuts/keyboardshortcut.h"
#include "core/store/rgbcolor.h"
#include "core/store/settingenumerations.h"
#include "core/store/syncedsettings.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class DefaultsStore;
class LoginItems;

// This computer's settings, each a typed property over the per-user defaults
// store with its key and default declared once. Most setters call `changed`
// once after writing; the shelf's remembered state and the data-file bookmark
// do not.
class Preferences {
public:
    Preferences(DefaultsStore &defaults, LoginItems &loginItems);

    std::function<void()> changed;

    DefaultsStore &defaults() const { return m_defaults; }

    bool showDockIcon() const;
    void setShowDockIcon(bool value);
    bool showMenuBarIcon() const;
    void setShowMenuBarIcon(bool value);
    AppearanceChoice appearance() const;
    void setAppearance(AppearanceChoice value);
    VisualStyle visualStyle() const;
    void setVisualStyle(VisualStyle value);
    StartupView startupView() const;
    void setStartupView(StartupView value);
    PresentationMode presentation() const;
    void setPresentation(PresentationMode value);
    ArrangementMode arrangement() const;
    void setArrangement(ArrangementMode value);

    KeyboardShortcut showShortcut() const;
    void setShowShortcut(const KeyboardShortcut &value);
    KeyboardShortcut addShortcut() const;
    void setAddShortcut(const KeyboardShortcut &value);
    KeyboardShortcut pasteShortcut() const;
    void setPasteShortcut(const KeyboardShortcut &value);
    KeyboardShortcut favoriteShortcut() const;
    void setFavoriteShortcut(const KeyboardShortcut &value);

    bool showItemType() const;
    void setShowItemType(bool value);
    bool showTypeFilters() const;
    void setShowTypeFilters(bool value);
    bool showTags() const;
    void setShowTags(bool value);
    bool openTypedURLs() const;
    void setOpenTypedURLs(bool value);
    qint64 recentSize() const;
    void setRecentSize(qint64 value);
    bool sidebarVisible() const;
    void setSidebarVisible(bool value);
    double frameTransparency() const;
    void setFrameTransparency(double value);
    ShelfSizingMode shelfSizingMode() const;
    void setShelfSizingMode(ShelfSizingMode value);
    double matrixIconSize() const;
    void setMatrixIconSize(double value);
    double listIconSize() const;
    void setListIconSize(double value);
    double horizontalDensity() const;
    void setHorizontalDensity(double value);
    double verticalDensity() const;
    void setVerticalDensity(double value);
    QString iconLabelFont() const;
    void setIconLabelFont(const QString &value);
    double iconLabelScale() const;
    void setIconLabelScale(double value);
    QMap<QString, QString> groupColors() const;
    void setGroupColors(const QMap<QString, QString> &value);
    QList<SearchEngineDefinition> searchEngines() const;
    void setSearchEngines(const QList<SearchEngineDefinition> &value);
    MenuIconChoice menuIcon() const;
    void setMenuIcon(MenuIconChoice value);
    bool menuIconFilled() const;
    void setMenuIconFilled(bool value);
    RgbColor accentColor() const;
    void setAccentColor(const RgbColor &value);

    // Written without notifying.
    QString lastFilter() const;
    void setLastFilter(const QString &value);
    std::optional<QByteArray> dataFileBookmark() const;
    void setDataFileBookmark(const std::optional<QByteArray> &value);
    std::optional<QRectF> shelfFrame() const;
    void setShelfFrame(const std::optional<QRectF> &value);
    std::optional<QPointF> shelfOrigin() const;
    void setShelfOrigin(const std::optional<QPointF> &value);

    // This computer's identifier, made and stored on first use.
    QString deviceID() const;

    bool launchAtLogin() const;
    // None on success (then `changed` is called), else the reason.
    std::optional<QString> setLaunchAtLogin(bool enabled);

    std::optional<RgbColor> groupColor(const QString &groupKey) const;
    void setGroupColor(const std::optional<RgbColor> &color, const QString &groupKey);

    // The settings that travel with the library, captured from these.
    SyncedSettings syncedSettings() const;
    // Writes `settings` straight into the store (no limits, no notification
    // per key), then calls `changed` once.
    void apply(const SyncedSettings &settings);

    // The rectangle text form "{{x, y}, {w, h}}" of stored shelf frames.
    static QString rectText(const QRectF &rect);
    static std::optional<QRectF> rectFromText(QStringView text);

private:
    template <typename E> E enumeration(const QString &key, E fallback) const;
    template <typename E> void setEnumeration(const QString &key, E value);
    KeyboardShortcut shortcut(const QString &dataKey, const QString &legacyKey,
                              const KeyboardShortcut &fallback) const;
    void setShortcut(const QString &dataKey, const KeyboardShortcut &value);
    bool boolean(const QString &key, bool fallback) const;
    void setBoolean(const QString &key, bool value);
    double limited(const QString &key, double fallback, double low, double high) const;
    void setNumber(const QString &key, double value);
    void notify() const;

    DefaultsStore &m_defaults;
    LoginItems &m_loginItems;
};
