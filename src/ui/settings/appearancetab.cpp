/*
 * Shows the look settings as rows of controls, each of which writes its change straight to
 * Preferences, with no step to confirm. Preferences holds fractions from 0 to 1 for the
 * transparency while the slider and its label work in percent, so `sync` multiplies by 100 on the
 * way in and `transparencyChanged` divides on the way out. `sync` reads the accent and the
 * transparency again, and the constructor ends with it.
 */
#include "ui/settings/appearancetab.h"

#include "core/settings/settingsvalues.h"
#include "core/store/preferences.h"
#include "ui/settings/colorwell.h"
#include "ui/settings/settingsform.h"
#include "ui/settings/valueslider.h"
#include "ui/shelf/palette.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int labelWidth = 150;
constexpr int rowHeight = 28;
// Label and popup together take 430 of the 500 pixels a row is wide.
constexpr int popupWidth = 280;

} // namespace

// The controls are made without a parent; they get one when their layouts are installed in a
// widget.
AppearanceTab::AppearanceTab(Preferences &preferences, QWidget *parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_accent(new ColorWell(QSize(44, 24)))
    , m_transparency(new ValueSlider(0, 100, 220))
    , m_transparencyLabel(SettingsForm::secondaryLabel(QString()))
{
    m_accent->setObjectName(u"colorWell"_s);
    m_transparency->setObjectName(u"transparencySlider"_s);
    m_transparencyLabel->setObjectName(u"transparencyLabel"_s);
    auto *stack = new QVBoxLayout;
    stack->setSpacing(14);
    stack->addWidget(SettingsForm::sectionLabel(u"Look and feel"_s));
    // The control's type is left open because a row takes widgets as well as a layout, as the
    // transparency row does.
    const auto addRow = [&](const QString &label, auto *control) {
        QWidget *row = SettingsForm::row(label, labelWidth, control, rowHeight);
        row->setFixedWidth(500);
        stack->addWidget(row);
    };

    // The popup starts from the stored value and hands each new choice to the lambda, typed as the
    // enum.
    addRow(u"Appearance"_s, SettingsForm::popup(preferences.appearance(), popupWidth, this,
                                                [this](AppearanceChoice value) {
                                                    m_preferences.setAppearance(value);
                                                }));

    addRow(u"Visual style"_s,
           SettingsForm::popup(preferences.visualStyle(), popupWidth, this,
                               [this](VisualStyle value) { m_preferences.setVisualStyle(value); }));

    // Set before the signal is connected, so that showing the stored colour can't write it back.
    m_accent->setColor(Palette::color(preferences.accentColor()));
    connect(m_accent, &ColorWell::colorChosen, this, [this](const QColor &color) {
        // QColor's float channels run from 0 to 1: a channel of 255 is stored as 1.0, one of 51 as
        // 0.2. Alpha is not kept.
        m_preferences.setAccentColor(RgbColor{color.redF(), color.greenF(), color.blueF()});
    });
    addRow(u"Accent"_s, m_accent);

    m_transparency->setToolTip(
        u"0%: opaque panes. 100%: invisible panes. Icons and text stay visible."_s);
    // A fixed width, right-aligned, keeps the number's end in place as it grows from one digit to
    // three.
    m_transparencyLabel->setFixedWidth(48);
    m_transparencyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_transparencyLabel->setForegroundRole(QPalette::WindowText);
    connect(m_transparency, &ValueSlider::edited, this, &AppearanceTab::transparencyChanged);
    auto *transparency = new QHBoxLayout;
    transparency->addWidget(m_transparency);
    transparency->addWidget(m_transparencyLabel);
    // Takes up the spare width, so the slider and its number stay together on the left.
    transparency->addStretch(1);
    addRow(u"Transparency"_s, transparency);

    addRow(u"Tray icon"_s,
           SettingsForm::popup(preferences.menuIcon(), popupWidth, this,
                               [this](MenuIconChoice value) { m_preferences.setMenuIcon(value); }));

    // The stored state is set on creation, before `toggled` is connected, so it causes no write.
    QCheckBox *filled =
        SettingsForm::checkbox(u"Filled bookmark or star"_s, preferences.menuIconFilled());
    connect(filled, &QCheckBox::toggled, this,
            [this](bool on) { m_preferences.setMenuIconFilled(on); });
    // The empty label keeps the box in the column of the controls above.
    addRow(QString(), filled);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::container(stack));
    // The percentage label was created empty and gets its first text here.
    sync();
}

void AppearanceTab::sync()
{
    // A stored 0.25 shows as 25.
    const double percent = m_preferences.frameTransparency() * 100;
    m_transparency->setValue(percent);
    m_accent->setColor(Palette::color(m_preferences.accentColor()));
    m_transparencyLabel->setText(SettingsValues::percent(percent));
}

void AppearanceTab::transparencyChanged(double value)
{
    // The reverse of `sync`: 25 is stored as 0.25. The label follows from the same value, without
    // reading the preference back.
    m_preferences.setFrameTransparency(value / 100);
    m_transparencyLabel->setText(SettingsValues::percent(value));
}
