#pragma once

#include "core/model/vantle.h"

#include <QList>

#include <string>
#include <vector>

// What every keystroke needs of a library, prepared once a library change:
// the texts the filter field searches and the orders the arrangements pick
// from. Items are named by their position in the library.
class SearchIndex {
public:
    void build(const QList<Vantle> &items);

    // The filter field's text as the index compares it: trimmed, lower case,
    // canonical composition. Empty matches everything.
    static std::string query(const QString &text);
    bool matches(qsizetype item, const std::string &query) const;
    bool matchesAny(const std::string &query) const;

    // Positions by name, by kind's raw value then name, and by manual order
    // (each stable: equal ones keep library order).
    const std::vector<qsizetype> &byName() const { return m_byName; }
    const std::vector<qsizetype> &byType() const { return m_byType; }
    const std::vector<qsizetype> &byManualOrder() const { return m_byManualOrder; }
    // Per position: its name's place in name order (equal names, equal ranks).
    qsizetype nameRank(qsizetype item) const { return m_nameRank[size_t(item)]; }

private:
    std::vector<qsizetype> m_byName;
    std::vector<qsizetype> m_byType;
    std::vector<qsizetype> m_byManualOrder;
    std::vector<qsizetype> m_nameRank;
    // Per item: the search form of name, target, tags joined with spaces and
    // notes, each ended by '\0', in one buffer.
    std::string m_searchText;
    std::vector<size_t> m_searchOffsets;
};
