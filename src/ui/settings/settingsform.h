#pragma once

#include "core/store/settingenumerations.h"

#include <QComboBox>
#include <QFont>
#include <QString>

#include <optional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLayout;
class QWidget;

// The pieces every tab of the settings window is built from, so that the tabs
// look alike: section titles, secondary texts, label-and-control rows and the
// pop-up buttons of the setting enumerations.
class SettingsForm {
public:
    // `font` at a size given against a 13-point system font, scaled to the
    // desktop's own text size.
    static void setPointSize(QFont &font, double designPoints);
    // A tab's content with the window's insets: 25 on the sides, 24 on top.
    static QWidget *container(QLayout *content);
    // The same for content of a fixed width.
    static QWidget *container(QLayout *content, int width);
    // A section title: 13 pt semibold, in the secondary text colour.
    static QLabel *sectionLabel(const QString &text);
    // A plain-text label in the secondary text colour, optionally smaller.
    static QLabel *secondaryLabel(const QString &text, std::optional<int> pointSize = {});
    static QLabel *wrappingLabel(const QString &text, std::optional<int> pointSize = {});
    static QCheckBox *checkbox(const QString &title, bool checked);
    // A fixed-height row: a label column of `labelWidth`, then `control`
    // (a layout or a widget) `labelWidth` + 16 from the row's leading edge.
    static QWidget *row(const QString &label, int labelWidth, QWidget *control, int height);
    static QWidget *row(const QString &label, int labelWidth, QLayout *control, int height);

    // A pop-up of the enumeration's cases by their raw values, the current one
    // selected.
    template <typename E> static QComboBox *popup(E current, int width)
    {
        auto *box = new QComboBox;
        for (const E value : allCases<E>())
            box->addItem(rawValue(value));
        box->setCurrentText(rawValue(current));
        box->setFixedWidth(width);
        return box;
    }
    // The same pop-up, calling `set` with each value the user selects.
    template <typename E, typename Set>
    static QComboBox *popup(E current, int width, QObject *context, Set set)
    {
        QComboBox *box = popup(current, width);
        QObject::connect(box, &QComboBox::currentIndexChanged, context, [box, set] {
            if (const std::optional<E> value = selected<E>(box))
                set(*value);
        });
        return box;
    }
    // The enumeration value of the selected title; none for no selection or
    // a title that is no raw value.
    template <typename E> static std::optional<E> selected(const QComboBox *box)
    {
        if (box->currentIndex() < 0)
            return std::nullopt;
        return fromRawValue<E>(box->currentText());
    }
    // An alert on the settings window that leaves the window's controls as
    // they are (a recorder goes on recording behind it).
    static void sheet(QWidget *window, const QString &message, const QString &informativeText);
    // Selects the item titled `title` without announcing it.
    static void select(QComboBox *box, const QString &title);
};
