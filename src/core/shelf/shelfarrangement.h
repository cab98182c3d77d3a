#pragma once

#include "core/model/vantle.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class SearchIndex;
class ShelfFilter;
struct ShelfOptions;

// The Vantles a filter and a query keep, ordered and divided into sections,
// as positions in the library. A pure function of its inputs.
struct ShelfArrangement {
    struct Group {
        QString title;
        std::vector<qsizetype> items;
        std::optional<QString> colorKey;
    };

    // Display order across sections (a Vantle can be shown twice, under two
    // tags); with groups, exactly their items one group after the other.
    std::vector<qsizetype> displayed;
    // None: one untitled section of everything shown.
    QList<Group> groups;

    static ShelfArrangement arrange(const QList<Vantle> &items, const SearchIndex &index,
                                    const ShelfFilter &filter, const std::string &query,
                                    const ShelfOptions &options);
};
