/*
 * Builds the Layout page in three sections and keeps its controls and Preferences in step. A
 * change by the user goes to a Preferences setter at once; sync() reads the values back and
 * enables the controls that apply to the current presentation and arrangement. The constructor
 * ends with sync(), which gives the sliders, their value labels and the font box their first
 * values.
 */
#include "ui/settings/layouttab.h"

#include "core/settings/settingsvalues.h"
#include "core/store/preferences.h"
#include "core/support/naturalorder.h"
#include "ui/settings/settingsform.h"
#include "ui/settings/valueslider.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int labelWidth = 160;
constexpr int rowHeight = 26;
constexpr int popupWidth = 300;
constexpr int sliderWidth = 220;
// Serves as an entry of the font box and as the value stored when no entry is current, so both
// uses must keep the same text.
const QString systemFont = u"System"_s;

QStringList fontFamilies()
{
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(), NaturalOrder::less);
    // Added after sorting, so it stays first whatever the families are called.
    families.prepend(systemFont);
    return families;
}

} // namespace

LayoutTab::LayoutTab(Preferences &preferences, QWidget *parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_presentation(SettingsForm::popup(
          preferences.presentation(), popupWidth, this,
          [this](PresentationMode mode) { m_preferences.setPresentation(mode); }))
    , m_arrangement(
          SettingsForm::popup(preferences.arrangement(), popupWidth, this,
                              [this](ArrangementMode mode) { m_preferences.setArrangement(mode); }))
    , m_sizing(SettingsForm::popup(
          preferences.shelfSizingMode(), popupWidth, this,
          [this](ShelfSizingMode mode) { m_preferences.setShelfSizingMode(mode); }))
    , m_typeLabel(
          SettingsForm::checkbox(u"Show item type below icons"_s, preferences.showItemType()))
    , m_horizontal(new ValueSlider(0, 100, sliderWidth))
    , m_vertical(new ValueSlider(0, 100, sliderWidth))
    , m_matrixSize(labelledSlider(20, 80))
    , m_listSize(labelledSlider(16, 40))
    , m_font(new QComboBox)
    , m_fontScale(labelledSlider(85, 150))
{
    // Named as tests and accessibility tools find them.
    m_presentation->setObjectName(u"presentationPopup"_s);
    m_arrangement->setObjectName(u"arrangementPopup"_s);
    m_sizing->setObjectName(u"sizingPopup"_s);
    m_typeLabel->setObjectName(u"typeLabelCheckbox"_s);
    m_horizontal->setObjectName(u"horizontalSlider"_s);
    m_vertical->setObjectName(u"verticalSlider"_s);
    m_matrixSize.slider->setObjectName(u"matrixSizeSlider"_s);
    m_matrixSize.label->setObjectName(u"matrixSizeLabel"_s);
    m_listSize.slider->setObjectName(u"listSizeSlider"_s);
    m_listSize.label->setObjectName(u"listSizeLabel"_s);
    m_font->setObjectName(u"fontPopup"_s);
    m_fontScale.slider->setObjectName(u"fontScaleSlider"_s);
    m_fontScale.label->setObjectName(u"fontScaleLabel"_s);

    auto *stack = new QVBoxLayout;
    stack->setSpacing(16);
    QVBoxLayout *section = nullptr;
    // Leaves `section` pointing at the new layout, and the addRow() calls that follow put their
    // rows there. A section must therefore be started before the first row, while the pointer is
    // still null.
    const auto addSection = [&](const QString &title) {
        section = new QVBoxLayout;
        section->setSpacing(8);
        section->addWidget(SettingsForm::sectionLabel(title));
        stack->addLayout(section);
    };
    // The type of `control` is left open because rows take both plain widgets and the layouts that
    // withLabel() returns.
    const auto addRow = [&](const QString &label, auto *control) {
        section->addWidget(SettingsForm::row(label, labelWidth, control, rowHeight));
    };
    const auto withLabel = [](const LabelledSlider &pair) {
        auto *layout = new QHBoxLayout;
        layout->addWidget(pair.slider);
        layout->addWidget(pair.label);
        layout->addStretch(1);
        return layout;
    };

    addSection(u"View"_s);
    addRow(u"Presentation"_s, m_presentation);
    addRow(u"Arrange shelves"_s, m_arrangement);
    addRow(u"Window sizing"_s, m_sizing);
    addRow(QString(), m_typeLabel);
    connect(m_typeLabel, &QCheckBox::toggled, this,
            [this](bool on) { m_preferences.setShowItemType(on); });

    addSection(u"Spacing and icons"_s);
    m_horizontal->setToolTip(u"Left: wider tiles. Right: more columns. Does not change vertical "
                             u"spacing."_s);
    addRow(u"Horizontal density"_s, m_horizontal);
    connect(m_horizontal, &ValueSlider::edited, this,
            [this](double value) { m_preferences.setHorizontalDensity(value); });
    m_vertical->setToolTip(u"Left: more spacing. Right: tighter rows. Does not change tile width "
                           u"or icon size."_s);
    addRow(u"Vertical density"_s, m_vertical);
    connect(m_vertical, &ValueSlider::edited, this,
            [this](double value) { m_preferences.setVerticalDensity(value); });
    addRow(u"Shelf icon size"_s, withLabel(m_matrixSize));
    // The two icon sliders share one slot; the flag tells it whether the list or the shelf size
    // changed.
    connect(m_matrixSize.slider, &ValueSlider::edited, this,
            [this](double value) { iconSizeChanged(value, false); });
    addRow(u"List icon size"_s, withLabel(m_listSize));
    connect(m_listSize.slider, &ValueSlider::edited, this,
            [this](double value) { iconSizeChanged(value, true); });

    addSection(u"Labels"_s);
    // Filled before the signal is connected. The first item added to an empty combo box becomes
    // current, and a connected handler would store System over the saved font.
    m_font->addItems(fontFamilies());
    m_font->setFixedWidth(popupWidth);
    addRow(u"Font"_s, m_font);
    connect(m_font, &QComboBox::currentIndexChanged, this, [this] {
        // An index of -1 means that no entry is current; System is stored then instead of an empty
        // name.
        m_preferences.setIconLabelFont(m_font->currentIndex() < 0 ? systemFont
                                                                  : m_font->currentText());
    });
    addRow(u"Relative size"_s, withLabel(m_fontScale));
    connect(m_fontScale.slider, &ValueSlider::edited, this, &LayoutTab::fontScaleChanged);

    QLabel *footnote = SettingsForm::wrappingLabel(
        u"Move density sliders right for tighter spacing. List reads alphabetically across rows; "
        u"Recent keeps its time order."_s,
        11);
    stack->addWidget(footnote);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::container(stack, 500));
    // Comes last because it needs the finished controls, and the value labels are still empty
    // until it runs.
    sync();
}

// The fixed width and right alignment keep a row from shifting as its value gains or loses a
// digit, as from 85 to 150. The label starts without text.
LayoutTab::LabelledSlider LayoutTab::labelledSlider(double minimum, double maximum)
{
    QLabel *label = SettingsForm::secondaryLabel(QString());
    label->setFixedWidth(52);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return {new ValueSlider(minimum, maximum, sliderWidth), label};
}

void LayoutTab::iconSizeChanged(double value, bool list)
{
    const double size = SettingsValues::rounded(value);
    if (list) {
        m_preferences.setListIconSize(size);
        // The label shows the size read back from Preferences, not the one passed in, so it
        // matches what is stored even if the setter adjusts it.
        m_listSize.label->setText(SettingsValues::points(m_preferences.listIconSize()));
    } else {
        m_preferences.setMatrixIconSize(size);
        m_matrixSize.label->setText(SettingsValues::points(m_preferences.matrixIconSize()));
    }
}

void LayoutTab::fontScaleChanged(double value)
{
    // The slider works in percent and Preferences hold a factor: sync() multiplies the stored
    // scale by 100, so 125 on the slider stands for 1.25. The percent label is written in sync(),
    // not here.
    m_preferences.setIconLabelScale(SettingsValues::labelScale(value));
}

void LayoutTab::sync()
{
    const PresentationMode presentation = m_preferences.presentation();
    const bool list = presentation == PresentationMode::List;
    // Blocked so that reading the setting doesn't run the toggled handler and write to Preferences
    // in the middle of a sync.
    m_typeLabel->blockSignals(true);
    m_typeLabel->setChecked(m_preferences.showItemType());
    m_typeLabel->blockSignals(false);
    m_horizontal->setValue(m_preferences.horizontalDensity());
    m_vertical->setValue(m_preferences.verticalDensity());
    const double scale = m_preferences.iconLabelScale() * 100;
    m_fontScale.slider->setValue(scale);
    m_fontScale.label->setText(SettingsValues::percent(scale));

    const QString font = m_preferences.iconLabelFont();
    {
        // Adding an entry and selecting one can both change the current index, which would
        // otherwise store a font from within sync().
        const QSignalBlocker blocker(m_font);
        // A family this computer lacks (chosen on another) is still offered.
        if (m_font->findText(font, Qt::MatchExactly) < 0)
            m_font->addItem(font);
        // The box isn't editable, so this selects an existing entry and would do nothing for a
        // missing one. That is why the family has to be added first.
        m_font->setCurrentText(font);
    }
    // The arrangement doesn't apply in List, so its popup is disabled there; the stored choice is
    // still selected in it and stays as it was.
    m_arrangement->setEnabled(!list);
    SettingsForm::select(m_arrangement, rawValue(m_preferences.arrangement()));
    SettingsForm::select(m_presentation, rawValue(presentation));
    // The box can be used when the presentation isn't List and the arrangement isn't Type. Both
    // conditions are needed: an arrangement of Type disables it in the other presentations, and
    // List disables it under each arrangement. Its stored value isn't changed by this.
    m_typeLabel->setEnabled(!list && m_preferences.arrangement() != ArrangementMode::Type);
    SettingsForm::select(m_sizing, rawValue(m_preferences.shelfSizingMode()));
    // Both sizes are refreshed whatever the presentation, since they are separate settings and
    // this method leaves both sliders enabled.
    m_matrixSize.slider->setValue(m_preferences.matrixIconSize());
    m_matrixSize.label->setText(SettingsValues::points(m_preferences.matrixIconSize()));
    m_listSize.slider->setValue(m_preferences.listIconSize());
    m_listSize.label->setText(SettingsValues::points(m_preferences.listIconSize()));
}
