/*
 * Shows one group's colour as a checkbox, a well and a None button, with the value held in
 * Preferences under the row's key. sync() reads it into the widgets; toggle(), changeColor() and
 * clear() write the other way without touching the widgets, which follow at the next sync().
 */
#include "ui/settings/groupcolorrow.h"

#include "core/store/preferences.h"
#include "ui/settings/colorwell.h"
#include "ui/shelf/palette.h"
#include "ui/support/plaintext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

// The system blue a well shows for a group without a colour.
const QColor systemBlue = QColor::fromRgb(0, 122, 255);

} // namespace

GroupColorRow::GroupColorRow(const QString &title, const QString &key, bool alternate,
                             Preferences &preferences, QWidget *parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_key(key)
    , m_alternate(alternate)
    , m_enabled(new QCheckBox(PlainText::buttonText(title)))
    , m_well(new ColorWell(QSize(42, 26)))
{
    setFixedHeight(38);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 3, 10, 3);
    layout->setSpacing(12);
    layout->addWidget(m_enabled);
    layout->addStretch(1);
    layout->addWidget(m_well);
    auto *none = new QPushButton(u"None"_s);
    layout->addWidget(none);
    connect(m_enabled, &QCheckBox::toggled, this, &GroupColorRow::toggle);
    connect(m_well, &ColorWell::colorChosen, this, &GroupColorRow::changeColor);
    connect(none, &QPushButton::clicked, this, &GroupColorRow::clear);
    sync();
}

void GroupColorRow::sync()
{
    const std::optional<RgbColor> color = m_preferences.groupColor(m_key);
    // Keeps setChecked() from emitting toggled, which would write to Preferences during a read.
    // The well needs no blocker, as its setColor() emits nothing.
    const QSignalBlocker blocker(m_enabled);
    m_enabled->setChecked(color.has_value());
    m_well->setColor(color ? Palette::color(*color) : systemBlue);
}

void GroupColorRow::toggle(bool on)
{
    if (on)
        changeColor();
    else
        clear();
}

void GroupColorRow::changeColor()
{
    // The well has the right colour in both cases: a choice is stored there before colorChosen is
    // sent, and a group without a colour shows systemBlue. Ticking such a group therefore stores
    // 0, 122, 255 as about 0, 0.478, 1 with alpha 1.
    const QColor color = m_well->color();
    m_preferences.setGroupColor(
        RgbColor{color.redF(), color.greenF(), color.blueF(), color.alphaF()}, m_key);
}

void GroupColorRow::clear()
{
    m_preferences.setGroupColor(std::nullopt, m_key);
}

void GroupColorRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(),
                     palette().color(m_alternate ? QPalette::AlternateBase : QPalette::Base));
}
