/*
 * Filters one outcome of the library file into the alerts to show, the refusal first, remembering
 * between calls what was already told.
 */
#include "core/store/storenotices.h"

using namespace Qt::StringLiterals;

QList<LibraryFile::Alert> StoreNotices::toShow(const LibraryFile::Outcome &outcome)
{
    QList<LibraryFile::Alert> shown;
    // Only the last refused path is remembered, so a refusal for a different path is told anew.
    if (outcome.refusal && m_toldRefusal != outcome.path) {
        // The library keeps its changes in memory; the user hears of it once.
        m_toldRefusal = outcome.path;
        shown << LibraryFile::Alert{
            u"Could not save Dodazev"_s,
            u"Dodazev cannot save to its data file. %1"_s.arg(*outcome.refusal)};
    }
    if (outcome.wrote)
        m_toldRefusal.clear();
    for (const LibraryFile::Alert &alert : outcome.alerts) {
        if (alert.once) {
            if (m_toldOnce.contains(alert.description))
                continue;
            m_toldOnce.insert(alert.description);
        }
        shown << alert;
    }
    return shown;
}
