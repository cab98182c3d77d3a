#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One user-defined search engine: "<shortcode> <query>" in the shelf's filter
// field opens `urlTemplate` with "{data}" replaced by the converted query.
struct SearchEngineDefinition {
    QUuid id = QUuid::createUuid();
    QString name;
    QString urlTemplate;
    QString conversions;
    QString shortcode;

    // The shortcode trimmed of white space at both ends; letter case is kept.
    QString normalizedShortcode() const;

    // Usable for searching: a name, a one-token shortcode, "{data}" in the
    // template and conversions that parse.
    bool isComplete() const;

    // The first rule this definition breaks, checked against the whole list
    // (which may contain this definition itself), as the settings window shows
    // it; none when it is valid.
    std::optional<QString> validationMessage(const QList<SearchEngineDefinition> &engines) const;

    friend bool operator==(const SearchEngineDefinition &,
                           const SearchEngineDefinition &) = default;
};
