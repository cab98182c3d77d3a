#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

// The kind of a destination, stored by its raw value ("web", "folder", …).
class VantleKind {
public:
    enum Value : quint8 { Web, Folder, File, Email, App, Unknown };

    constexpr VantleKind(Value value)
        : m_value(value)
    {}

    // Exact, case-sensitive match against the six raw values.
    static std::optional<VantleKind> fromRawValue(QStringView rawValue);
    static std::optional<VantleKind> fromRawValue(std::string_view utf8RawValue);

    // In display order: the order of type groups on the shelf and in the settings.
    static constexpr std::array<VantleKind, 6> allCases()
    {
        return {Web, Folder, File, Email, App, Unknown};
    }

    constexpr Value value() const { return m_value; }
    std::string_view rawValueUtf8() const;
    QString rawValue() const;
    // One item of this kind: "Website".
    QString label() const;
    // A group of this kind: "Websites".
    QString groupLabel() const;
    // The symbol image name of the kind's fallback icon.
    QString symbol() const;

    friend constexpr bool operator==(VantleKind, VantleKind) = default;

private:
    Value m_value;
};
