#pragma once

#include "core/destinations/searchenginedefinition.h"
#include "core/store/settingenumerations.h"

#include <QList>

class Preferences;

// The settings the shelf's content reads, taken as one value: the content
// sees a settings change only when it is handed new options.
struct ShelfOptions {
    PresentationMode presentation = PresentationMode::Grid;
    ArrangementMode arrangement = ArrangementMode::Alphabetical;
    qint64 recentSize = 8;
    bool showTypeFilters = true;
    bool showTags = true;
    QList<SearchEngineDefinition> searchEngines;
    bool openTypedURLs = true;

    static ShelfOptions from(const Preferences &preferences);
};
