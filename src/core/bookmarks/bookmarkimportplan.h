#pragma once

#include "core/bookmarks/importedbookmark.h"
#include "core/destinations/searchenginedefinition.h"
#include "core/model/vantle.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// What importing a browser's bookmarks will do, worked out before anything is
// written: the Vantles to add, the saved Vantles to update, the search
// engines made of keyword bookmarks, and what is passed over and why.
//
// A bookmark's folders become one hierarchical tag ("Work/Docs"), its own
// tags are kept, and a keyword goes into its notes; a keyword bookmark whose
// address holds "%s" becomes a search engine with the keyword as its
// shortcode instead. The same address twice in the import gives one Vantle
// with the tags of both; an address the library holds goes through the batch
// import plan with one answer for all: skipped, or updated (the browser's
// name, its tags added).
struct BookmarkImportPlan {
    enum class Existing { Skip, Update };

    QList<Vantle> additions;
    QList<Vantle> updates;
    QList<SearchEngineDefinition> engines;

    qsizetype alreadySaved = 0;
    qsizetype repeated = 0;
    qsizetype separators = 0;
    qsizetype scripts = 0;
    qsizetype queries = 0;
    // Addresses that name no destination (no scheme, no path).
    qsizetype unusable = 0;
    // Keywords of search bookmarks whose shortcode an engine already has.
    QStringList takenShortcodes;

    static BookmarkImportPlan make(const BookmarkHaul &haul, const QList<Vantle> &library,
                                   const QList<SearchEngineDefinition> &engines, Existing existing,
                                   const QDateTime &now);

    // The tag a folder path gives: its names joined with "/"; a "/" inside a
    // name becomes "∕" so that it does not make a level of its own.
    static QString folderTag(const QStringList &folders);

    bool changesNothing() const
    {
        return additions.isEmpty() && updates.isEmpty() && engines.isEmpty();
    }

    // One sentence for the user: what was added and updated, and what was
    // skipped and why ("Added 3 Vantles. Skipped 2: 1 already saved, 1 bookmarklet.").
    QString summary() const;
};
