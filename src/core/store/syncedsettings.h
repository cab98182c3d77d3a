#pragma once

#include "core/destinations/searchenginedefinition.h"
#include "core/shortcuts/keyboardshortcut.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The settings that travel inside the library document. Enumerated settings
// are kept as their raw-value texts, unvalidated: the preferences map unknown
// texts to defaults when they read them back.
struct SyncedSettings {
    // Always present.
    QString appearance;
    QString visualStyle;
    double accentRed = 0;
    double accentGreen = 0;
    double accentBlue = 0;
    QString startupView;
    QString presentation;
    QString arrangement;
    bool showItemType = false;
    bool showTypeFilters = false;
    bool showTags = false;
    qint64 recentSize = 0;
    bool sidebarVisible = false;
    double frameTransparency = 0;
    QString menuIcon;
    bool menuIconFilled = false;
    QString showShortcut;
    QString addShortcut;

    // Written by newer versions; absent in older documents.
    std::optional<quint32> showShortcutKeyCode;
    std::optional<quint32> showShortcutModifiers;
    std::optional<quint32> addShortcutKeyCode;
    std::optional<quint32> addShortcutModifiers;
    std::optional<QString> shelfSizingMode;
    std::optional<double> matrixIconSize;
    std::optional<double> listIconSize;
    std::optional<KeyboardShortcut> favoriteShortcut;
    std::optional<KeyboardShortcut> pasteShortcut;
    std::optional<double> horizontalDensity;
    std::optional<double> verticalDensity;
    std::optional<QString> iconLabelFont;
    std::optional<double> iconLabelScale;
    std::optional<QMap<QString, QString>> groupColors;
    std::optional<double> shelfIconSize;
    std::optional<double> denseListIconSize;
    std::optional<QList<SearchEngineDefinition>> searchEngines;
    std::optional<bool> openTypedURLs;

    friend bool operator==(const SyncedSettings &, const SyncedSettings &) = default;
};
