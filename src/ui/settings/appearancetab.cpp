#include "ui/settings/appearancetab.h"

#include "core/settings/settingsvalues.h"
#include "core/store/preferences.h"
#include "ui/settings/colorwell.h"
#include "ui/settings/settingsform.h"
#include "ui/settings/valueslider.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int labelWidth = 150;
constexpr int rowHeight = 28;
constexpr int popupWidth = 280;

QColor qColor(const RgbColor &color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue));
}

} // namespace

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
    const auto addRow = [&](const QString &label, auto *control) {
        QWidget *row = SettingsForm::row(label, labelWidth, control, rowHeight);
        row->setFixedWidth(500);
        stack->addWidget(row);
    };

    QComboBox *appearance = SettingsForm::popup(preferences.appearance(), popupWidth);
    connect(appearance, &QComboBox::currentIndexChanged, this, [this, appearance] {
        if (const auto choice = SettingsForm::selected<AppearanceChoice>(appearance))
            m_preferences.setAppearance(*choice);
    });
    addRow(u"Appearance"_s, appearance);

    QComboBox *style = SettingsForm::popup(preferences.visualStyle(), popupWidth);
    connect(style, &QComboBox::currentIndexChanged, this, [this, style] {
        if (const auto chosen = SettingsForm::selected<VisualStyle>(style))
            m_preferences.setVisualStyle(*chosen);
    });
    addRow(u"Visual style"_s, style);

    m_accent->setColor(qColor(preferences.accentColor()));
    connect(m_accent, &ColorWell::colorChosen, this, [this](const QColor &color) {
        m_preferences.setAccentColor(RgbColor{color.redF(), color.greenF(), color.blueF()});
    });
    addRow(u"Accent"_s, m_accent);

    m_transparency->setToolTip(
        u"0%: opaque panes. 100%: invisible panes. Icons and text stay visible."_s);
    m_transparencyLabel->setFixedWidth(48);
    m_transparencyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_transparencyLabel->setForegroundRole(QPalette::WindowText);
    connect(m_transparency, &ValueSlider::edited, this, &AppearanceTab::transparencyChanged);
    auto *transparency = new QHBoxLayout;
    transparency->addWidget(m_transparency);
    transparency->addWidget(m_transparencyLabel);
    transparency->addStretch(1);
    addRow(u"Transparency"_s, transparency);

    QComboBox *menuIcon = SettingsForm::popup(preferences.menuIcon(), popupWidth);
    connect(menuIcon, &QComboBox::currentIndexChanged, this, [this, menuIcon] {
        if (const auto icon = SettingsForm::selected<MenuIconChoice>(menuIcon))
            m_preferences.setMenuIcon(*icon);
    });
    addRow(u"Menu bar icon"_s, menuIcon);

    QCheckBox *filled =
        SettingsForm::checkbox(u"Filled bookmark or star"_s, preferences.menuIconFilled());
    connect(filled, &QCheckBox::toggled, this,
            [this](bool on) { m_preferences.setMenuIconFilled(on); });
    addRow(QString(), filled);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::container(stack));
    sync();
}

void AppearanceTab::sync()
{
    const double percent = m_preferences.frameTransparency() * 100;
    m_transparency->setValue(percent);
    m_accent->setColor(qColor(m_preferences.accentColor()));
    m_transparencyLabel->setText(SettingsValues::percent(percent));
}

void AppearanceTab::transparencyChanged(double value)
{
    m_preferences.setFrameTransparency(value / 100);
    m_transparencyLabel->setText(SettingsValues::percent(value));
}
