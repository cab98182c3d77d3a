#pragma once

#include "core/shortcuts/keyboardshortcut.h"
#include "core/store/settingenumerations.h"

#include <QString>

// A setting of this computer in the defaults store: its key and its default.
template <typename T> struct Setting {
    QString key;
    T fallback;
};

// A number held to [low, high] when it is read as well as when it is written:
// values also arrive from other computers.
struct LimitedSetting {
    QString key;
    double fallback;
    double low;
    double high;
};

// A shortcut record, with the text key older versions wrote it under.
struct ShortcutSetting {
    QString key;
    QString legacyKey;
    KeyboardShortcut fallback;
};

// Every key of the defaults store with its default and limits, declared once.
// The keys are the stored format: they never change.
namespace PreferenceKeys {

inline const Setting<bool> showDockIcon{QStringLiteral("showDockIcon"), true};
inline const Setting<bool> showMenuBarIcon{QStringLiteral("showMenuBarIcon"), true};
inline const Setting<AppearanceChoice> appearance{QStringLiteral("appearance"),
                                                  AppearanceChoice::System};
// The legacy text "System" is no raw value and reads as the default too.
inline const Setting<VisualStyle> visualStyle{QStringLiteral("visualStyle"),
                                              VisualStyle::DefaultStyle};
inline const Setting<StartupView> startupView{QStringLiteral("startupView"), StartupView::All};
// Read by hand: the legacy "Compact List" reads as the list.
inline const Setting<PresentationMode> presentation{QStringLiteral("presentation"),
                                                    PresentationMode::Grid};
inline const Setting<ArrangementMode> arrangement{QStringLiteral("arrangement"),
                                                  ArrangementMode::Alphabetical};

inline const ShortcutSetting showShortcut{QStringLiteral("showShortcutData"),
                                          QStringLiteral("showShortcut"),
                                          KeyboardShortcut::showDefault()};
inline const ShortcutSetting addShortcut{QStringLiteral("addShortcutData"),
                                         QStringLiteral("addShortcut"),
                                         KeyboardShortcut::addDefault()};
inline const ShortcutSetting pasteShortcut{QStringLiteral("pasteShortcutData"),
                                           QStringLiteral("pasteShortcut"),
                                           KeyboardShortcut::pasteDefault()};
inline const ShortcutSetting favoriteShortcut{QStringLiteral("favoriteShortcutData"),
                                              QStringLiteral("favoriteShortcut"),
                                              KeyboardShortcut::favoriteDefault()};

inline const Setting<bool> showItemType{QStringLiteral("showItemType"), false};
inline const Setting<bool> showTypeFilters{QStringLiteral("showTypeFilters"), true};
inline const Setting<bool> showTags{QStringLiteral("showTags"), true};
inline const Setting<bool> openTypedURLs{QStringLiteral("openTypedURLs"), true};
// This computer's only: the library file has no member for it.
inline const Setting<bool> selectFirstMatch{QStringLiteral("selectFirstMatch"), true};
inline const Setting<qint64> recentSize{QStringLiteral("recentSize"), 8};
inline const Setting<bool> sidebarVisible{QStringLiteral("sidebarVisible"), true};
inline const LimitedSetting frameTransparency{QStringLiteral("frameTransparency"), 0.12, 0, 1};
// Read by hand: the retired "Scale Dodazev to Window" reads as the default.
inline const Setting<ShelfSizingMode> shelfSizingMode{QStringLiteral("shelfSizingMode"),
                                                      ShelfSizingMode::DefaultBehavior};
inline const LimitedSetting matrixIconSize{QStringLiteral("shelfIconSize"), 30, 20, 80};
inline const LimitedSetting listIconSize{QStringLiteral("denseListIconSize"), 22, 16, 40};
inline const LimitedSetting horizontalDensity{QStringLiteral("horizontalDensity"), 63, 0, 100};
inline const LimitedSetting verticalDensity{QStringLiteral("verticalDensity"), 63, 0, 100};
inline const Setting<QString> iconLabelFont{QStringLiteral("iconLabelFont"),
                                            QStringLiteral("System")};
inline const LimitedSetting iconLabelScale{QStringLiteral("iconLabelScale"), 1, 0.85, 1.5};
inline const Setting<MenuIconChoice> menuIcon{QStringLiteral("menuIcon"), MenuIconChoice::Link};
inline const Setting<bool> menuIconFilled{QStringLiteral("menuIconFilled"), true};

// Values of other forms, read and written by hand.
inline const QString groupColors = QStringLiteral("groupColors");
inline const QString searchEngines = QStringLiteral("searchEnginesData");
inline const QString accentColor = QStringLiteral("accentColor");
inline const QString lastFilter = QStringLiteral("lastFilter");
inline const QString dataFileBookmark = QStringLiteral("dataFileBookmark");
// Real paths of the libraries written with "Save Current As…" -> when.
inline const QString savedAsFiles = QStringLiteral("savedAsFiles");
inline const QString shelfFrame = QStringLiteral("localShelfFrame");
// The settings window's frame, under its autosave name.
inline const QString settingsWindowFrame = QStringLiteral("NSWindow Frame DodazevSettingsWindow");
inline const QString shelfOriginX = QStringLiteral("shelfOriginX");
inline const QString shelfOriginY = QStringLiteral("shelfOriginY");
inline const QString deviceID = QStringLiteral("deviceID");
// This computer's desktop draws no tray, and the user was told how to come back.
inline const QString toldNoTrayIcon = QStringLiteral("localToldNoTrayIcon");

} // namespace PreferenceKeys
