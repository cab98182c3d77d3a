#pragma once

#include "core/store/libraryfile.h"

#include <QList>
#include <QSet>
#include <QString>

// Which alerts of the data file's work the user is shown: that a file refuses
// to be written, once until a write to it succeeds; an alert marked `once`,
// only the first time it comes.
class StoreNotices {
public:
    QList<LibraryFile::Alert> toShow(const LibraryFile::Outcome &outcome);

private:
    QString m_toldRefusal;
    // The descriptions of the alerts said once.
    QSet<QString> m_toldOnce;
};
