#pragma once

#include "app/appdelegate.h"
#include "fakes/fakeaccessibility.h"
#include "fakes/fakeapplicationcatalog.h"
#include "fakes/fakebrowserbookmarks.h"
#include "fakes/fakeclock.h"
#include "fakes/fakedialogs.h"
#include "fakes/fakehotkeysystem.h"
#include "fakes/fakeloginitems.h"
#include "fakes/fakenotifier.h"
#include "fakes/fakewindowsystem.h"
#include "fakes/fakeworkspace.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/memorydefaultsstore.h"
#include "ui/icons/kindsymboliconsource.h"

// The services the program runs on, in memory, except the hot keys: a test
// chooses the fake or the real X server's.
struct PlatformFakes {
    MemoryDefaultsStore defaults;
    FakeLoginItems login;
    InodeBookmarks bookmarks;
    FakeDialogs dialogs;
    FakeClock clock;
    FakeSystemLog log;
    FakeWorkspace workspace;
    FakeWindowSystem windows;
    KindSymbolIconSource icons;
    FakeApplicationCatalog applications;
    FakeNotifier notifier;
    FakeFrontmostApp frontmost;
    FakeBrowserScripting browserScripting;
    FakeAccessibilityReader accessibility;
    FakeBrowserBookmarks browserBookmarks;

    AppDelegate::Platform platform(HotKeySystem &hotKeys)
    {
        return platform(hotKeys, frontmost, browserScripting, accessibility);
    }
    // With the real windows of other programs to capture from.
    AppDelegate::Platform platform(HotKeySystem &hotKeys, const FrontmostApp &front,
                                   BrowserScripting &scripting, AccessibilityReader &reader)
    {
        return {defaults, login,     bookmarks, dialogs,         clock,        hotKeys,
                log,      workspace, windows,   icons,           applications, notifier,
                front,    scripting, reader,    browserBookmarks};
    }
};
