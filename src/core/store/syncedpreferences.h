#pragma once

#include "core/store/syncedsettings.h"

class DefaultsStore;
class Preferences;

// The settings that travel inside the library document, taken from this
// computer's preferences and written back into them.
namespace SyncedPreferences {

SyncedSettings capture(const Preferences &preferences);

// Writes every value as it came (the preferences hold their limits when they
// read), without announcing anything.
void apply(const SyncedSettings &settings, DefaultsStore &defaults);

} // namespace SyncedPreferences
