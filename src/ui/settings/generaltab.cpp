/*
 * Builds the General page and passes changes straight to Preferences, with no apply step. Simple
 * switches share one helper, while the taskbar, tray and login boxes have their own slots because
 * a change there can be refused. A refused box is set back with its signals blocked, so the
 * correction isn't taken for another change. sync() brings the sidebar box in line when that
 * setting was changed elsewhere.
 */
#include "ui/settings/generaltab.h"

#include "core/ports/dialogs.h"
#include "core/store/preferences.h"
#include "ui/settings/settingsform.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

GeneralTab::GeneralTab(Preferences &preferences, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_dialogs(dialogs)
{
    auto *stack = new QVBoxLayout;
    stack->setSpacing(16);
    stack->addWidget(SettingsForm::sectionLabel(u"Behavior"_s));

    auto *startupRow = new QWidget;
    startupRow->setToolTip(u"The view used when you first open the shelf. Dodazev starts with "
                           u"its window hidden."_s);
    auto *startupLayout = new QHBoxLayout(startupRow);
    startupLayout->setContentsMargins(0, 0, 0, 0);
    startupLayout->setSpacing(12);
    startupLayout->addWidget(new QLabel(u"On launch, show"_s));
    startupLayout->addWidget(
        SettingsForm::popup(preferences.startupView(), 160, this,
                            [this](StartupView view) { m_preferences.setStartupView(view); }));
    startupLayout->addStretch(1);
    stack->addWidget(startupRow);

    auto *boxes = new QVBoxLayout;
    boxes->setSpacing(9);
    // The box gets its state before toggled is connected, so the initial value isn't written back.
    // The handler copies the Preferences pointer and the setter, as it outlives the locals this
    // helper captures by reference.
    const auto plain = [&](const QString &title, bool state, void (Preferences::*set)(bool)) {
        QCheckBox *box = SettingsForm::checkbox(title, state);
        connect(box, &QCheckBox::toggled, this,
                [preferences = &m_preferences, set](bool on) { (preferences->*set)(on); });
        boxes->addWidget(box);
        return box;
    };
    plain(u"Select the first match as you type"_s, preferences.selectFirstMatch(),
          &Preferences::setSelectFirstMatch)
        ->setObjectName(u"firstMatchCheckbox"_s);
    plain(u"Open typed web addresses with Return"_s, preferences.openTypedURLs(),
          &Preferences::setOpenTypedURLs);
    plain(u"Show type filters"_s, preferences.showTypeFilters(), &Preferences::setShowTypeFilters);
    plain(u"Show hierarchical tags"_s, preferences.showTags(), &Preferences::setShowTags);
    m_sidebar =
        plain(u"Show sidebar"_s, preferences.sidebarVisible(), &Preferences::setSidebarVisible);
    m_dock = SettingsForm::checkbox(u"Show in taskbar"_s, preferences.showDockIcon());
    m_menuBar = SettingsForm::checkbox(u"Show tray icon"_s, preferences.showMenuBarIcon());
    m_login = SettingsForm::checkbox(u"Start at login"_s, preferences.launchAtLogin());
    m_sidebar->setObjectName(u"sidebarCheckbox"_s);
    m_dock->setObjectName(u"dockCheckbox"_s);
    m_menuBar->setObjectName(u"menuBarCheckbox"_s);
    m_login->setObjectName(u"loginCheckbox"_s);
    for (QCheckBox *box : {m_dock, m_menuBar, m_login})
        boxes->addWidget(box);
    connect(m_dock, &QCheckBox::toggled, this, &GeneralTab::dockChanged);
    connect(m_menuBar, &QCheckBox::toggled, this, &GeneralTab::menuBarChanged);
    connect(m_login, &QCheckBox::toggled, this, &GeneralTab::loginChanged);
    stack->addLayout(boxes);

    auto *reset = new QPushButton(u"Reset Default Window Position"_s);
    // The tab has no access to the shelf, so it passes the request on as a signal.
    connect(reset, &QPushButton::clicked, this, &GeneralTab::resetShelfPositionRequested);
    stack->addWidget(reset, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::container(stack));
}

void GeneralTab::sync()
{
    // Without the blocker, setChecked() would emit toggled and write the value just read back to
    // Preferences.
    const QSignalBlocker blocker(m_sidebar);
    m_sidebar->setChecked(m_preferences.sidebarVisible());
}

void GeneralTab::dockChanged(bool on)
{
    // The other icon's state comes from Preferences, not from its box. If the taskbar entry is
    // already off and the tray icon is switched off, showDockIcon() is false, so the tray box is
    // ticked again and its setting stays untouched.
    if (keepsOneOn(m_dock, on, m_preferences.showMenuBarIcon()))
        m_preferences.setShowDockIcon(on);
}

void GeneralTab::menuBarChanged(bool on)
{
    if (keepsOneOn(m_menuBar, on, m_preferences.showDockIcon()))
        m_preferences.setShowMenuBarIcon(on);
}

bool GeneralTab::keepsOneOn(QCheckBox *box, bool on, bool otherOn)
{
    // Switching on needs no check; switching off is allowed while the other one is on.
    if (on || otherOn)
        return true;
    // Without both, nothing would be left to bring Dodazev back.
    const QSignalBlocker blocker(box);
    // With signals on, this would enter the slot again with `on` true and store a setting that
    // hadn't changed.
    box->setChecked(true);
    m_dialogs.beep();
    return false;
}

void GeneralTab::loginChanged(bool on)
{
    if (const std::optional<QString> error = m_preferences.setLaunchAtLogin(on)) {
        const QSignalBlocker blocker(m_login);
        // After an error the box shows what Preferences report, not simply the opposite of `on`.
        // The blocked signal keeps this from starting a second attempt.
        m_login->setChecked(m_preferences.launchAtLogin());
        SettingsForm::sheet(window(), u"Start at Login couldn’t be changed"_s, *error);
    }
}
