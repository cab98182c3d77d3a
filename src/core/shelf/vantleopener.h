#pragma once

#include "core/model/vantle.h"

#include <functional>

class Dialogs;
class LibraryStore;
class Workspace;

// Opens a Vantle: where it is on this computer (the store resolves it), with
// which program (a terminal, the chosen application or the default handler),
// then records the opening. A destination that is missing here is located
// again by the user and remembered as a replacement.
class VantleOpener {
public:
    VantleOpener(LibraryStore &store, Workspace &workspace, Dialogs &dialogs);

    // Runs after a Vantle was handed over unless the shelf is kept visible.
    std::function<void()> hideShelf;

    // Whether it was handed over (false: missing here, or nothing would open it).
    bool open(const Vantle &vantle, bool keepVisible);
    // The missing-destination alert and, on "Locate…", the open panel.
    void locate(const Vantle &vantle);
    // Where the open panel for a missing Vantle starts (reads the disk).
    static QString nearestExistingFolder(const Vantle &vantle);

private:
    LibraryStore &m_store;
    Workspace &m_workspace;
    Dialogs &m_dialogs;
};
