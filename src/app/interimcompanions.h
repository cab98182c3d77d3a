#pragma once

#include "app/companions.h"

class Dialogs;
class LibraryStore;

// Until the editor, notifications, capture, settings and help exist: adding
// still adds (with the detected names, no tags) and says that the editor is
// missing; the others say plainly that they are not there yet.
class InterimCompanions : public Companions {
public:
    InterimCompanions(LibraryStore &store, Dialogs &dialogs);

    void beginAdd(const QList<VantleCandidate> &candidates, QWidget *relativeTo) override;
    void beginEdit(const Vantle &vantle, QWidget *relativeTo) override;
    void chooseIcon(const Vantle &vantle, QWidget *relativeTo) override;
    void notifyAdded(const QList<Vantle> &added) override;
    Result<VantleCandidate> captureBrowserTab() override;
    void showSettings(QWidget *over) override;
    void showHelp(QWidget *over) override;

private:
    LibraryStore &m_store;
    Dialogs &m_dialogs;
};
