/*
 * Flattens the searchable texts of a library into one buffer and sorts its positions into several
 * orders, so that filtering becomes a byte search and arranging a walk over a ready list. build()
 * must run again after the library changes, because the results are positions in the list it was
 * given. Queries have to come from query(), which folds text the same way as build() does.
 */
#include "core/shelf/searchindex.h"

#include "core/support/naturalorder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// How much of each text of an item is searched: a keystroke costs the same
// for a name of ten megabytes as for one of a few words.
constexpr qsizetype searchedLength = 4096;

// Lower case, canonical composition: "É" and "e" + combining acute both
// become "é", so containment ignores case and normalisation form alone.
std::string searchForm(const QString &text)
{
    // The cut comes first, so that folding and normalising also work on a bounded text.
    return QStringView(text)
        .left(searchedLength)
        .toString()
        .toLower()
        .normalized(QString::NormalizationForm_C)
        .toStdString();
}

} // namespace

void SearchIndex::build(const QList<Vantle> &items)
{
    m_searchText.clear();
    m_searchOffsets.clear();
    m_searchOffsets.reserve(static_cast<size_t>(items.size()) + 1);
    std::vector<QCollatorSortKey> nameKeys;
    nameKeys.reserve(static_cast<size_t>(items.size()));
    for (const Vantle &vantle : items) {
        m_searchOffsets.push_back(m_searchText.size());
        for (const QString *field : {&vantle.name, &vantle.target}) {
            m_searchText += searchForm(*field);
            // The terminator keeps a query without '\0' from matching across two fields, such as
            // the end of a name and the start of the target.
            m_searchText += '\0';
        }
        QString tags;
        for (const QString &tag : vantle.tags) {
            if (tags.size() >= searchedLength)
                break;
            tags += tag.left(searchedLength) + u' ';
        }
        m_searchText += searchForm(tags);
        m_searchText += '\0';
        m_searchText += searchForm(vantle.notes);
        m_searchText += '\0';
        // The key is cut like the search text, so names that differ only after 4096 characters
        // sort as equal.
        nameKeys.push_back(NaturalOrder::sortKey(vantle.name.left(searchedLength)));
    }
    // The closing offset gives the last item an end too: item i occupies the bytes from offset i
    // up to offset i + 1.
    m_searchOffsets.push_back(m_searchText.size());

    std::vector<qsizetype> library(static_cast<size_t>(items.size()));
    std::iota(library.begin(), library.end(), 0);
    const auto byName = [&](qsizetype a, qsizetype b) {
        return nameKeys[size_t(a)].compare(nameKeys[size_t(b)]) < 0;
    };
    m_byName = library;
    std::stable_sort(m_byName.begin(), m_byName.end(), byName);
    // Ranks rise only where the name changes: names a, b, b, c get 0, 1, 1, 2.
    m_nameRank.assign(library.size(), 0);
    for (size_t position = 1; position < m_byName.size(); ++position) {
        const qsizetype previous = m_byName[position - 1];
        const qsizetype current = m_byName[position];
        m_nameRank[size_t(current)] =
            m_nameRank[size_t(previous)] + (byName(previous, current) ? 1 : 0);
    }
    // Kinds by raw value as text (app, email, file, folder, unknown, web), then names.
    m_byType = m_byName;
    // Sorting the name order stably by kind leaves the names ordered within a kind.
    std::stable_sort(m_byType.begin(), m_byType.end(), [&items](qsizetype a, qsizetype b) {
        return items[a].kind.rawValueUtf8() < items[b].kind.rawValueUtf8();
    });
    m_byManualOrder = library;
    std::stable_sort(
        m_byManualOrder.begin(), m_byManualOrder.end(),
        [&items](qsizetype a, qsizetype b) { return items[a].manualOrder < items[b].manualOrder; });
}

std::string SearchIndex::query(const QString &text)
{
    return searchForm(text.trimmed());
}

bool SearchIndex::matches(qsizetype item, const std::string &query) const
{
    if (query.empty())
        return true;
    // `item` must be a position in the list last given to build(); it is not checked here.
    const size_t begin = m_searchOffsets[static_cast<size_t>(item)];
    const size_t end = m_searchOffsets[static_cast<size_t>(item) + 1];
    return ::memmem(m_searchText.data() + begin, end - begin, query.data(), query.size()) !=
           nullptr;
}

bool SearchIndex::matchesAny(const std::string &query) const
{
    // Unlike in matches(), an empty query counts as no match here.
    if (query.empty())
        return false;
    // Before the first build() there are no offsets, so the count is -1 and the loop does not run.
    const qsizetype count = qsizetype(m_searchOffsets.size()) - 1;
    for (qsizetype i = 0; i < count; ++i) {
        if (matches(i, query))
            return true;
    }
    return false;
}
