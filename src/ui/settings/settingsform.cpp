/*
 * Builds the insets, labels, rows and text sizes shared by the settings pages. The builders rest
 * on each other: section and wrapping labels start from `secondaryLabel`, the fixed-width
 * container ends in the plain one, and a row for a widget becomes a row for a layout. Apart from
 * the message box, the widgets come without a parent, and the layout they are put into settles
 * their ownership.
 */
#include "ui/settings/settingsform.h"

#include "ui/support/plaintext.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

void SettingsForm::setPointSize(QFont &font, double designPoints)
{
    constexpr double designSystemSize = 13;
    const double system = QApplication::font().pointSizeF();
    // On a 10-point desktop, 11 becomes 10 * 11 / 13, about 8.5. A font sized in pixels reports
    // -1, and the design size is then used unscaled.
    font.setPointSizeF(system > 0 ? system * designPoints / designSystemSize : designPoints);
}

QWidget *SettingsForm::container(QLayout *content)
{
    auto *widget = new QWidget;
    auto *outer = new QVBoxLayout(widget);
    outer->setContentsMargins(25, 24, 25, 24);
    outer->addLayout(content);
    // Takes up spare height, so the content stays at the top of a taller page.
    outer->addStretch(1);
    return widget;
}

QWidget *SettingsForm::container(QLayout *content, int width)
{
    auto *fixed = new QWidget;
    fixed->setFixedWidth(width);
    // The insets come from the outer container alone: a width of 850 makes a page 900 wide.
    content->setContentsMargins(0, 0, 0, 0);
    fixed->setLayout(content);
    auto *wrapper = new QVBoxLayout;
    wrapper->setContentsMargins(0, 0, 0, 0);
    wrapper->addWidget(fixed);
    return container(wrapper);
}

QLabel *SettingsForm::sectionLabel(const QString &text)
{
    QLabel *label = secondaryLabel(text, 13);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel *SettingsForm::secondaryLabel(const QString &text, std::optional<int> pointSize)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    if (pointSize) {
        QFont font = label->font();
        setPointSize(font, *pointSize);
        label->setFont(font);
    }
    return label;
}

QLabel *SettingsForm::wrappingLabel(const QString &text, std::optional<int> pointSize)
{
    QLabel *label = secondaryLabel(text, pointSize);
    label->setWordWrap(true);
    return label;
}

QCheckBox *SettingsForm::checkbox(const QString &title, bool checked)
{
    auto *box = new QCheckBox(title);
    box->setChecked(checked);
    return box;
}

QWidget *SettingsForm::row(const QString &label, int labelWidth, QWidget *control, int height)
{
    auto *layout = new QHBoxLayout;
    layout->addWidget(control);
    // Keeps the control at its own width next to the label instead of stretching it across the
    // row.
    layout->addStretch(1);
    return row(label, labelWidth, layout, height);
}

QWidget *SettingsForm::row(const QString &label, int labelWidth, QLayout *control, int height)
{
    auto *widget = new QWidget;
    widget->setFixedHeight(height);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *title = new QLabel(label);
    title->setTextFormat(Qt::PlainText);
    title->setFixedWidth(labelWidth);
    layout->addWidget(title);
    layout->addLayout(control, 1);
    return widget;
}

void SettingsForm::select(QComboBox *box, const QString &title)
{
    // Without the blocker, showing a stored value would call the pop-up's `set` as if the user had
    // chosen it. A title not in the list leaves the selection as it is.
    const QSignalBlocker blocker(box);
    box->setCurrentText(title);
}

void SettingsForm::sheet(QWidget *window, const QString &message, const QString &informativeText)
{
    auto *box = new QMessageBox(QMessageBox::Warning, message, message, QMessageBox::Ok, window);
    box->setInformativeText(informativeText);
    PlainText::apply(*box);
    // `open` returns at once and nothing here keeps the pointer, so the box deletes itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
