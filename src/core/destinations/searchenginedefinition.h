#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The four fields of a search engine the user edits, in the order of a row of
// the settings window's table.
enum class SearchEngineField { Name, Shortcode, UrlTemplate, Conversions };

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

    // What is wrong with one field, checked against the whole list (which may
    // contain this definition itself), as the settings window marks it; none
    // when the field is fine. A definition with every field empty (one just
    // added) is marked nowhere.
    std::optional<QString> fieldIssue(SearchEngineField field,
                                      const QList<SearchEngineDefinition> &engines) const;

    friend bool operator==(const SearchEngineDefinition &,
                           const SearchEngineDefinition &) = default;
};
