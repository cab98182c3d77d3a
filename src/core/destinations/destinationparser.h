#pragma once

#include "core/model/vantlecandidate.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class Bookmarks;
class Pasteboard;

// Turns what the user types, pastes, drops or captures into candidates: decides
// the kind, the stored target and a proposed name, and bookmarks local items.
// Nothing here reports an error: unrecognised input gives no candidate.
class DestinationParser {
public:
    explicit DestinationParser(const Bookmarks &bookmarks)
        : m_bookmarks(bookmarks)
    {}

    std::optional<VantleCandidate> candidate(const QString &text) const;
    std::optional<VantleCandidate> candidate(const QUrl &url) const;

    // One candidate a line, in order; unrecognised lines are dropped, duplicates kept.
    QList<VantleCandidate> candidates(const QString &text) const;

    // The URLs on the pasteboard, or only if they give nothing its text; each
    // target at most once.
    QList<VantleCandidate> candidates(const Pasteboard &pasteboard) const;

    static QString suggestedName(const QString &target, VantleKind kind);

    // The file behind a stored target, for the kinds that have one.
    static std::optional<QUrl> localURL(const QString &target, VantleKind kind);

private:
    const Bookmarks &m_bookmarks;
};
