/*
 * Ties each setting enumeration to a table of its cases and their texts, and converts between the
 * two. Each table is a specialization of one template, filled in by a macro. The function
 * templates at the end walk that table in order to turn a case into text, text into a case, or
 * list the cases for a menu. The order of the entries is therefore the menu order, and once a text
 * is changed, values saved under the old one no longer match.
 */
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// The setting enumerations. Each raw value is at once the text stored in the
// preferences, the text in the synchronized settings and the title shown in
// the settings window.

enum class AppearanceChoice { System, Light, Dark };
enum class VisualStyle { DefaultStyle, Luminous, Obsidian, Overlay, Cleaner };
enum class StartupView { All, Recent, Last };
enum class PresentationMode { Grid, List };
enum class ArrangementMode { Alphabetical, Type, Tags, Manual };
enum class MenuIconChoice { Link, Bookmark, Star, Dot };
enum class ShelfSizingMode { DefaultBehavior, ScaleDodazev, ScaleWindow };

// Declared without a body, so calling the functions below for an enumeration that has no table
// fails to compile.
template <typename E> struct SettingEnumeration;

// Variadic because the preprocessor splits at the commas inside the braces of std::pair;
// __VA_ARGS__ puts them back. std::pair turns each literal into a pointer, so texts of different
// lengths share one element type and std::array can deduce it.
#define DODAZEV_SETTING_ENUMERATION(Type, ...)                                                     \
    template <> struct SettingEnumeration<Type> {                                                  \
        static constexpr std::array rawValues = {__VA_ARGS__};                                     \
    }

DODAZEV_SETTING_ENUMERATION(AppearanceChoice, std::pair{AppearanceChoice::System, u"System"},
                            std::pair{AppearanceChoice::Light, u"Light"},
                            std::pair{AppearanceChoice::Dark, u"Dark"});
DODAZEV_SETTING_ENUMERATION(VisualStyle, std::pair{VisualStyle::DefaultStyle, u"Default"},
                            std::pair{VisualStyle::Luminous, u"Luminous"},
                            std::pair{VisualStyle::Obsidian, u"Obsidian"},
                            std::pair{VisualStyle::Overlay, u"Overlay"},
                            std::pair{VisualStyle::Cleaner, u"Cleaner"});
DODAZEV_SETTING_ENUMERATION(StartupView, std::pair{StartupView::All, u"All"},
                            std::pair{StartupView::Recent, u"Recent"},
                            std::pair{StartupView::Last, u"Last View"});
// The text differs from the case's name: fromRawValue finds Grid under "Shelves" and returns
// nothing for "Grid".
DODAZEV_SETTING_ENUMERATION(PresentationMode, std::pair{PresentationMode::Grid, u"Shelves"},
                            std::pair{PresentationMode::List, u"List"});
// "A–Z" has an en dash; the same text with a hyphen does not match.
DODAZEV_SETTING_ENUMERATION(ArrangementMode, std::pair{ArrangementMode::Alphabetical, u"A–Z"},
                            std::pair{ArrangementMode::Type, u"Group by Type"},
                            std::pair{ArrangementMode::Tags, u"Group by Tags"},
                            std::pair{ArrangementMode::Manual, u"Manual"});
DODAZEV_SETTING_ENUMERATION(MenuIconChoice, std::pair{MenuIconChoice::Link, u"Link"},
                            std::pair{MenuIconChoice::Bookmark, u"Bookmark"},
                            std::pair{MenuIconChoice::Star, u"Star"},
                            std::pair{MenuIconChoice::Dot, u"Dot"});
DODAZEV_SETTING_ENUMERATION(ShelfSizingMode,
                            std::pair{ShelfSizingMode::DefaultBehavior, u"Default behavior"},
                            std::pair{ShelfSizingMode::ScaleDodazev, u"Scale Dodazev to Window"},
                            std::pair{ShelfSizingMode::ScaleWindow, u"Scale Window to Dodazev"});

#undef DODAZEV_SETTING_ENUMERATION

template <typename E> QString rawValue(E value)
{
    for (const auto &[candidate, text] : SettingEnumeration<E>::rawValues) {
        if (candidate == value)
            return QStringView(text).toString();
    }
    // Reached only by a value that is not in the table; the result is a null string.
    return QString();
}

// Exact, case-sensitive match against the raw values.
template <typename E> std::optional<E> fromRawValue(QStringView text)
{
    for (const auto &[candidate, raw] : SettingEnumeration<E>::rawValues) {
        if (QStringView(raw) == text)
            return candidate;
    }
    return std::nullopt;
}

// The cases offered in the settings window, in menu order. The retired sizing
// mode "Scale Dodazev to Window" keeps its raw value but is never offered.
template <typename E> std::vector<E> allCases()
{
    std::vector<E> cases;
    for (const auto &entry : SettingEnumeration<E>::rawValues) {
        // This must be "if constexpr": for the other enumerations the comparison with a
        // ShelfSizingMode would not compile. For this one the result is DefaultBehavior, then
        // ScaleWindow.
        if constexpr (std::is_same_v<E, ShelfSizingMode>) {
            if (entry.first == ShelfSizingMode::ScaleDodazev)
                continue;
        }
        cases.push_back(entry.first);
    }
    return cases;
}
