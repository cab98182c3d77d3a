#pragma once

#include "core/destinations/searchenginedefinition.h"
#include "core/store/preferencekeys.h"

#include <QList>

class Preferences;

// The settings the shelf's content reads, taken as one value: the content
// sees a settings change only when it is handed new options. Unset, each has
// the setting's own default (no search engines).
struct ShelfOptions {
    PresentationMode presentation = PreferenceKeys::presentation.fallback;
    ArrangementMode arrangement = PreferenceKeys::arrangement.fallback;
    qint64 recentSize = PreferenceKeys::recentSize.fallback;
    bool showTypeFilters = PreferenceKeys::showTypeFilters.fallback;
    bool showTags = PreferenceKeys::showTags.fallback;
    QList<SearchEngineDefinition> searchEngines;
    bool openTypedURLs = PreferenceKeys::openTypedURLs.fallback;
    bool selectFirstMatch = PreferenceKeys::selectFirstMatch.fallback;

    static ShelfOptions from(const Preferences &preferences);
};
