#pragma once

#include <QWidget>

class Dialogs;
class Preferences;
class QCheckBox;

// The General tab: what the shelf shows first, the sidebar's parts, the
// taskbar entry and tray icon (one of them stays), launch at login and the
// shelf's default position.
class GeneralTab : public QWidget {
    Q_OBJECT

public:
    GeneralTab(Preferences &preferences, Dialogs &dialogs, QWidget *parent = nullptr);

    // The settings the shelf changes too.
    void sync();

Q_SIGNALS:
    void resetShelfPositionRequested();

private:
    void dockChanged(bool on);
    void menuBarChanged(bool on);
    void loginChanged(bool on);
    // Whether the taskbar entry or tray icon may be set to `on` (the other
    // being `otherOn`); if not, `box` springs back with a beep.
    bool keepsOneOn(QCheckBox *box, bool on, bool otherOn);

    Preferences &m_preferences;
    Dialogs &m_dialogs;
    QCheckBox *m_sidebar;
    QCheckBox *m_dock;
    QCheckBox *m_menuBar;
    QCheckBox *m_login;
};
