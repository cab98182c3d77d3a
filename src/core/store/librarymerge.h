#pragma once

#include "core/model/vantlelibrary.h"

#include <QStringList>

// How two versions of the library become one: per Vantle the later change
// wins, deletion records travel and win over older changes.
namespace LibraryMerge {

// `a` is the library in memory, `b` the one read from the file. Pure.
VantleLibrary merge(const VantleLibrary &a, const VantleLibrary &b);

// Trimmed (white space, then "/"), without empty tags or exact duplicates,
// in display order.
QStringList normalizeTags(const QStringList &tags);

} // namespace LibraryMerge
