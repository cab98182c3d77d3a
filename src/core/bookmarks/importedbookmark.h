#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One bookmark as a browser holds it: its folders below the browser's own
// roots (the bookmarks toolbar, the menu, "Other Bookmarks"), outermost first.
struct ImportedBookmark {
    QString name;
    QString address;
    QStringList folders;
    // The browser's own tags (Firefox).
    QStringList tags;
    // The keyword that opens it from the browser's address bar (Firefox).
    QString keyword;
    QString description;
    std::optional<QDateTime> addedAt;

    friend bool operator==(const ImportedBookmark &, const ImportedBookmark &) = default;
};

// Everything a bookmark source gave: the bookmarks, and how many entries were
// passed over because they are not destinations.
struct BookmarkHaul {
    QList<ImportedBookmark> bookmarks;
    qsizetype separators = 0;
    // `javascript:` bookmarklets: never opened, never imported.
    qsizetype scripts = 0;
    // Firefox's `place:` queries (Most Visited and the like).
    qsizetype queries = 0;
    // Entries without an address.
    qsizetype empty = 0;
    // False when the file ended inside a folder: cut short, perhaps.
    bool complete = true;

    void append(const BookmarkHaul &other)
    {
        bookmarks.append(other.bookmarks);
        separators += other.separators;
        scripts += other.scripts;
        queries += other.queries;
        empty += other.empty;
        complete = complete && other.complete;
    }

    // Counts an entry by its address: a bookmarklet or a query is counted
    // and false, anything else is true (and is the caller's to keep).
    bool admits(const QString &address)
    {
        const QString trimmed = address.trimmed();
        if (trimmed.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)) {
            ++scripts;
            return false;
        }
        if (trimmed.startsWith(QLatin1String("place:"), Qt::CaseInsensitive)) {
            ++queries;
            return false;
        }
        return true;
    }
};
