#pragma once

#include "core/store/preferences.h"
#include "fakes/fakeloginitems.h"
#include "platform/memorydefaultsstore.h"

// Preferences over an empty in-memory store.
struct FakePreferences {
    MemoryDefaultsStore defaults;
    FakeLoginItems login;
    Preferences preferences{defaults, login};
};
