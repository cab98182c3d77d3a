/*
 * Gives the rest of the program one typed way to the stored settings. A call passes an entry of
 * the PreferenceKeys table, and the entry's type picks the `value` or `set` overload that knows
 * its stored form, its default and its limits. The accessors by name are thin calls to those
 * overloads, except where an old text or a richer form needs its own reading. Listeners hear of a
 * change through one signal and read again what they need. LibraryStore's synced settings come and
 * go as a whole, through `syncedSettings` and `apply`.
 */
#pragma once

#include "core/destinations/searchenginedefinition.h"
#include "core/shortcuts/keyboardshortcut.h"
#include "core/store/preferencekeys.h"
#include "core/store/rgbcolor.h"
#include "core/store/settingenumerations.h"
#include "core/store/syncedsettings.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <type_traits>

// Only references to these two are held or passed here, so declarations are enough.
class DefaultsStore;
class LoginItems;

// This computer's settings: typed values over the per-user defaults store,
// each with its key, default and limits declared once in PreferenceKeys. Most
// setters emit `changed` once after writing; the shelf's remembered state and
// the data-file bookmark do not.
class Preferences : public QObject {
    Q_OBJECT

public:
    // Neither object is owned: both must outlive this one.
    Preferences(DefaultsStore &defaults, LoginItems &loginItems, QObject *parent = nullptr);

    // Gives out the store itself, even from a const object. What is written through it skips the
    // limits of `set` and is not announced by `changed`.
    DefaultsStore &defaults() const { return m_defaults; }

    // Any setting of the table, read with its default and limits and written
    // with its limits, then announced.
    bool value(const Setting<bool> &setting) const;
    void set(const Setting<bool> &setting, bool value);
    qint64 value(const Setting<qint64> &setting) const;
    // Stored as given, without limits; a number that needs them has to be declared as a
    // LimitedSetting.
    void set(const Setting<qint64> &setting, qint64 value);
    QString value(const Setting<QString> &setting) const;
    void set(const Setting<QString> &setting, const QString &value);
    // There is no overload for Setting<double>, so a fractional number can't be added to the table
    // without limits and still be read here.
    double value(const LimitedSetting &setting) const;
    void set(const LimitedSetting &setting, double value);
    KeyboardShortcut value(const ShortcutSetting &setting) const;
    // Stored as JSON bytes under the current key, while reading also understands the older text
    // key.
    void set(const ShortcutSetting &setting, const KeyboardShortcut &value);
    // Enumerations are stored as the text of their raw value. The constraint keeps this template
    // to enumerations, leaving flags, whole numbers and texts to the overloads above.
    template <typename E>
    requires std::is_enum_v<E> E value(const Setting<E> &setting)
    const
    {
        // Missing text and text that is no raw value both give the fallback. Reading does not
        // repair the store, so the unknown text stays there until the next `set`.
        const auto stored = text(setting.key);
        return stored ? fromRawValue<E>(*stored).value_or(setting.fallback) : setting.fallback;
    }
    // Goes through the text overload, which writes and emits `changed` once. The temporary entry
    // can leave its fallback empty because `set` uses the key alone.
    template <typename E>
    requires std::is_enum_v<E>
    void set(const Setting<E> &setting, E value)
    {
        set(Setting<QString>{setting.key, {}}, rawValue(value));
    }

    // The settings by name.
    bool showDockIcon() const { return value(PreferenceKeys::showDockIcon); }
    void setShowDockIcon(bool on) { set(PreferenceKeys::showDockIcon, on); }
    bool showMenuBarIcon() const { return value(PreferenceKeys::showMenuBarIcon); }
    void setShowMenuBarIcon(bool on) { set(PreferenceKeys::showMenuBarIcon, on); }
    AppearanceChoice appearance() const { return value(PreferenceKeys::appearance); }
    void setAppearance(AppearanceChoice choice) { set(PreferenceKeys::appearance, choice); }
    VisualStyle visualStyle() const { return value(PreferenceKeys::visualStyle); }
    void setVisualStyle(VisualStyle style) { set(PreferenceKeys::visualStyle, style); }
    StartupView startupView() const { return value(PreferenceKeys::startupView); }
    void setStartupView(StartupView view) { set(PreferenceKeys::startupView, view); }
    // Use this instead of value(PreferenceKeys::presentation): the generic reader has no rule for
    // the legacy "Compact List", which this one reads as the list.
    PresentationMode presentation() const;
    void setPresentation(PresentationMode mode) { set(PreferenceKeys::presentation, mode); }
    ArrangementMode arrangement() const { return value(PreferenceKeys::arrangement); }
    void setArrangement(ArrangementMode mode) { set(PreferenceKeys::arrangement, mode); }

    KeyboardShortcut showShortcut() const { return value(PreferenceKeys::showShortcut); }
    void setShowShortcut(const KeyboardShortcut &s) { set(PreferenceKeys::showShortcut, s); }
    KeyboardShortcut addShortcut() const { return value(PreferenceKeys::addShortcut); }
    void setAddShortcut(const KeyboardShortcut &s) { set(PreferenceKeys::addShortcut, s); }
    KeyboardShortcut pasteShortcut() const { return value(PreferenceKeys::pasteShortcut); }
    void setPasteShortcut(const KeyboardShortcut &s) { set(PreferenceKeys::pasteShortcut, s); }
    KeyboardShortcut favoriteShortcut() const { return value(PreferenceKeys::favoriteShortcut); }
    void setFavoriteShortcut(const KeyboardShortcut &s)
    {
        set(PreferenceKeys::favoriteShortcut, s);
    }

    bool showItemType() const { return value(PreferenceKeys::showItemType); }
    void setShowItemType(bool on) { set(PreferenceKeys::showItemType, on); }
    bool showTypeFilters() const { return value(PreferenceKeys::showTypeFilters); }
    void setShowTypeFilters(bool on) { set(PreferenceKeys::showTypeFilters, on); }
    bool showTags() const { return value(PreferenceKeys::showTags); }
    void setShowTags(bool on) { set(PreferenceKeys::showTags, on); }
    bool openTypedURLs() const { return value(PreferenceKeys::openTypedURLs); }
    void setOpenTypedURLs(bool on) { set(PreferenceKeys::openTypedURLs, on); }
    bool selectFirstMatch() const { return value(PreferenceKeys::selectFirstMatch); }
    void setSelectFirstMatch(bool on) { set(PreferenceKeys::selectFirstMatch, on); }
    qint64 recentSize() const { return value(PreferenceKeys::recentSize); }
    void setRecentSize(qint64 size) { set(PreferenceKeys::recentSize, size); }
    bool sidebarVisible() const { return value(PreferenceKeys::sidebarVisible); }
    void setSidebarVisible(bool on) { set(PreferenceKeys::sidebarVisible, on); }
    double frameTransparency() const { return value(PreferenceKeys::frameTransparency); }
    void setFrameTransparency(double v) { set(PreferenceKeys::frameTransparency, v); }
    ShelfSizingMode shelfSizingMode() const;
    void setShelfSizingMode(ShelfSizingMode mode) { set(PreferenceKeys::shelfSizingMode, mode); }
    // The stored keys differ from the names here: this size is under "shelfIconSize" and the
    // list's under "denseListIconSize". Renaming an accessor is harmless, but changing a key would
    // lose the stored value.
    double matrixIconSize() const { return value(PreferenceKeys::matrixIconSize); }
    void setMatrixIconSize(double v) { set(PreferenceKeys::matrixIconSize, v); }
    double listIconSize() const { return value(PreferenceKeys::listIconSize); }
    void setListIconSize(double v) { set(PreferenceKeys::listIconSize, v); }
    double horizontalDensity() const { return value(PreferenceKeys::horizontalDensity); }
    void setHorizontalDensity(double v) { set(PreferenceKeys::horizontalDensity, v); }
    double verticalDensity() const { return value(PreferenceKeys::verticalDensity); }
    void setVerticalDensity(double v) { set(PreferenceKeys::verticalDensity, v); }
    QString iconLabelFont() const { return value(PreferenceKeys::iconLabelFont); }
    // Kept as plain text, with no check here that such a font exists.
    void setIconLabelFont(const QString &font) { set(PreferenceKeys::iconLabelFont, font); }
    double iconLabelScale() const { return value(PreferenceKeys::iconLabelScale); }
    void setIconLabelScale(double v) { set(PreferenceKeys::iconLabelScale, v); }
    MenuIconChoice menuIcon() const { return value(PreferenceKeys::menuIcon); }
    void setMenuIcon(MenuIconChoice icon) { set(PreferenceKeys::menuIcon, icon); }
    bool menuIconFilled() const { return value(PreferenceKeys::menuIconFilled); }
    void setMenuIconFilled(bool on) { set(PreferenceKeys::menuIconFilled, on); }

    // Group key to hex color text, copied out of the store: editing the returned map changes
    // nothing until it is passed to setGroupColors.
    QMap<QString, QString> groupColors() const;
    // Replaces the whole map, so groups left out of `colors` lose theirs. To change one group use
    // setGroupColor.
    void setGroupColors(const QMap<QString, QString> &colors);
    QList<SearchEngineDefinition> searchEngines() const;
    // Replaces the whole list; to add one engine, read the list, extend it and write it back.
    void setSearchEngines(const QList<SearchEngineDefinition> &engines);
    RgbColor accentColor() const;
    void setAccentColor(const RgbColor &color);

    // Written without notifying.
    QString lastFilter() const;
    void setLastFilter(const QString &filter);
    std::optional<QByteArray> dataFileBookmark() const;
    // None forgets the chosen file. With no bookmark to resolve, LibraryStore::dataPath gives the
    // default file.
    void setDataFileBookmark(const std::optional<QByteArray> &bookmark);
    // The libraries this computer wrote with "Save Current As…", by real path.
    QStringList savedAsFiles() const;
    // `path` is the key, so it must be the real path: two spellings of one file would make two
    // entries. Past 64 entries the oldest are dropped.
    void addSavedAsFile(const QString &path, const QDateTime &when);
    std::optional<QRectF> shelfFrame() const;
    // None removes the stored frame, and shelfFrame then gives none, as it does for text it can't
    // read.
    void setShelfFrame(const std::optional<QRectF> &frame);
    std::optional<QRectF> settingsWindowFrame() const;
    void setSettingsWindowFrame(const QRectF &frame);
    std::optional<QPointF> shelfOrigin() const;
    // Writes or removes both coordinates together, because shelfOrigin needs the pair.
    void setShelfOrigin(const std::optional<QPointF> &origin);

    // This computer's identifier, made and stored on first use.
    QString deviceID() const;

    // Asked of the login items at each call, not remembered in the defaults store.
    bool launchAtLogin() const;
    // None on success (then `changed` is emitted), else the reason.
    std::optional<QString> setLaunchAtLogin(bool enabled);

    // None when the group has no color of its own or its text is no hex color; the caller then
    // chooses what to show.
    std::optional<RgbColor> groupColor(const QString &groupKey) const;
    // Reads the map, changes one entry and writes it all back, so `changed` is emitted once, even
    // when there was nothing to remove.
    void setGroupColor(const std::optional<RgbColor> &color, const QString &groupKey);

    // The settings that travel with the library, captured from these.
    SyncedSettings syncedSettings() const;
    // Writes `settings` straight into the store (limits hold when they are
    // read), then emits `changed` once.
    void apply(const SyncedSettings &settings);

    // The rectangle text form "{{x, y}, {w, h}}" of stored shelf frames.
    static QString rectText(const QRectF &rect);
    // Reads what rectText writes, with some freedom in spacing, and gives none for any other form.
    // It checks the form only: a zero or negative size comes through as written.
    static std::optional<QRectF> rectFromText(QStringView text);

Q_SIGNALS:
    // Does not say which setting changed, and may come with no value different, so listeners
    // should compare before doing costly work.
    void changed();

private:
    // The raw text with no default applied, private so that callers outside go through a table
    // entry.
    std::optional<QString> text(const QString &key) const;

    // Being a reference, it can be written from const methods, which deviceID relies on to store a
    // new identifier.
    DefaultsStore &m_defaults;
    LoginItems &m_loginItems;
};
