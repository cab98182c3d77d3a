#pragma once

#include "core/settings/shortcutrules.h"

#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

class AppearanceTab;
class ColorsTab;
class DataTab;
class Dialogs;
class DodazevSettingsTabsController;
class GeneralTab;
class IconSource;
class LayoutTab;
class LibraryStore;
class Preferences;
class SearchTab;
class ShortcutsTab;
class WindowSystem;

// The settings window: seven tabs, each control writing one setting (or
// calling one operation of the store). Controls never update the program
// themselves; the program applies the settings and calls `sync`, which shows
// the stored values again.
class PreferencesController : public QWidget {
    Q_OBJECT

public:
    struct Services {
        Preferences &preferences;
        LibraryStore &store;
        Dialogs &dialogs;
        IconSource &icons;
        WindowSystem &windows;
    };

    explicit PreferencesController(Services services, QWidget *parent = nullptr);
    ~PreferencesController() override;

    // Shows the window in front of `over` (when that is on screen), on a
    // screen, with the stored values.
    void showOver(QWidget *over);
    void sync();
    // After every change of the library.
    void refreshDataLinks();
    // After every registration of the Vantles' shortcuts.
    void setUnavailableShortcuts(const QSet<QUuid> &ids);
    void setShortcutAvailable(ShortcutRules::Availability available);

    DodazevSettingsTabsController &tabs() const { return *m_tabs; }
    GeneralTab &general() const { return *m_general; }
    AppearanceTab &appearance() const { return *m_appearance; }
    LayoutTab &layoutTab() const { return *m_layout; }
    ColorsTab &colors() const { return *m_colors; }
    SearchTab &search() const { return *m_search; }
    DataTab &data() const { return *m_data; }
    ShortcutsTab &shortcuts() const { return *m_shortcuts; }
    // The window this one was last shown over, while it stays in front of it.
    QWidget *parentWindow() const { return m_parentWindow; }

Q_SIGNALS:
    void refreshIconsRequested();
    void importBookmarksRequested();
    void exportBookmarksRequested();
    void resetShelfPositionRequested();

protected:
    void moveEvent(QMoveEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildUI();
    void addKeys();
    void tabSelected(qsizetype index);
    void focusFirstControl();
    void fitSelectedTab();
    void restoreFrame();
    void keepOnScreen();
    void saveFrame();

    Services m_services;
    DodazevSettingsTabsController *m_tabs;
    GeneralTab *m_general = nullptr;
    AppearanceTab *m_appearance = nullptr;
    LayoutTab *m_layout = nullptr;
    ColorsTab *m_colors = nullptr;
    SearchTab *m_search = nullptr;
    DataTab *m_data = nullptr;
    ShortcutsTab *m_shortcuts = nullptr;
    QPointer<QWidget> m_parentWindow;
    bool m_frameRestored = false;
};
