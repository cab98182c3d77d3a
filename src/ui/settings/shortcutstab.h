#pragma once

#include "core/model/vantle.h"
#include "core/settings/shortcutrules.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>

class Dialogs;
class LibraryStore;
class Preferences;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class ShortcutTagRow;

// The Shortcuts tab: the four application shortcuts, the fixed help
// combination, where this desktop binds them, and one shortcut per Vantle,
// each marked when this computer could not register it.
class ShortcutsTab : public QWidget {
    Q_OBJECT

public:
    // How this desktop binds the shortcuts, as the program found it.
    struct DesktopRoute {
        QString description;
        // The lines for the desktop's own configuration, made from the
        // shortcuts as they are now; none when the program holds the keys.
        std::function<QString()> lines;
        // Writes the lines where the desktop reads them, or hands the
        // shortcuts to the desktop; none: nothing to do.
        std::function<void()> write;
        QString writeTitle;
        // The program holds the keys here; otherwise the desktop binds them,
        // and no Vantle's shortcut is marked unavailable for want of a hold.
        bool heldHere = true;
    };

    ShortcutsTab(Preferences &preferences, LibraryStore &store, Dialogs &dialogs,
                 QWidget *parent = nullptr);

    // Whether the system would grant a combination (set by the application).
    void setShortcutAvailable(ShortcutRules::Availability available);
    void setUnavailableShortcuts(const QSet<QUuid> &ids);
    void setDesktopRoute(DesktopRoute route);

    void refreshRows();
    void refreshVantleShortcuts();
    void restoreDefaults();

    const QList<ShortcutTagRow *> &shortcutRows() const { return m_rows; }
    const QList<ShortcutTagRow *> &vantleRows() const { return m_vantleRows; }
    QWidget *vantleList() const { return m_vantleList; }
    QLabel *routeDescription() const { return m_routeDescription; }
    QPlainTextEdit *desktopLines() const { return m_desktopLines; }
    QPushButton *writeLinesButton() const { return m_writeLines; }

Q_SIGNALS:
    // After the defaults came back: the window shows the stored values again.
    void restored();

private:
    QList<KeyboardShortcut> applicationShortcuts() const;
    // Shows why a combination was refused; true when it was not.
    bool judged(const std::optional<ShortcutRefusal> &refusal);
    ShortcutTagRow *vantleRow(const Vantle &vantle);
    void refreshDesktopLines();

    Preferences &m_preferences;
    LibraryStore &m_store;
    Dialogs &m_dialogs;
    ShortcutRules::Availability m_available;
    QSet<QUuid> m_unavailable;
    QList<ShortcutTagRow *> m_rows;
    DesktopRoute m_route;
    QLabel *m_routeDescription;
    QPlainTextEdit *m_desktopLines;
    QPushButton *m_copyLines;
    QPushButton *m_writeLines;
    QWidget *m_vantleScroll = nullptr;
    QWidget *m_vantleList;
    QVBoxLayout *m_vantleStack;
    QList<ShortcutTagRow *> m_vantleRows;
    // What the Vantles' rows were last built from.
    QList<Vantle> m_shortcutLinks;
    bool m_built = false;
};
