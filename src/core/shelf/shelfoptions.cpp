/*
 * Reads each shelf setting once through its getter into a plain value; the initialisers must
 * follow the order in which the fields are declared, and a field left out would silently keep its
 * default.
 */
#include "core/shelf/shelfoptions.h"

#include "core/store/preferences.h"

ShelfOptions ShelfOptions::from(const Preferences &preferences)
{
    return {.presentation = preferences.presentation(),
            .arrangement = preferences.arrangement(),
            .recentSize = preferences.recentSize(),
            .showTypeFilters = preferences.showTypeFilters(),
            .showTags = preferences.showTags(),
            .searchEngines = preferences.searchEngines(),
            .openTypedURLs = preferences.openTypedURLs(),
            .selectFirstMatch = preferences.selectFirstMatch()};
}
