/*
 * Builds a library of the asked size from one seeded generator and a fixed start date, so that
 * runs of one build with the same count and seed work on the same text, sizes and dates. The UUIDs
 * are the exception: they are new on each call. Each item draws its kind first, and the kind then
 * decides the shape of its target and whether it carries bookmark data.
 */
#pragma once

#include "core/model/vantlelibrary.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

// A generated library that looks like a real one: mostly websites, some folders
// and files with bookmarks, some custom image icons, two or three tags each and
// a line or two of notes; about 1.2 KB an item in the data file (11.9 MB for 10,000).
inline VantleLibrary generatedLibrary(int count, quint32 seed = 42)
{
    // Apart from the UUIDs, the random choices below share this one sequence: a draw added,
    // removed or moved changes the items after it.
    QRandomGenerator random(seed);
    // "Über" and "café" hold letters that take two bytes in UTF-8, so the generated text is not
    // all ASCII.
    static const QStringList words{u"alpha"_s,  u"project"_s, u"research"_s, u"budget"_s,
                                   u"design"_s, u"Über"_s,    u"notes"_s,    u"release"_s,
                                   u"travel"_s, u"recipes"_s, u"kernel"_s,   u"invoice"_s,
                                   u"café"_s,   u"weekly"_s,  u"archive"_s};
    const auto word = [&] {
        return words[random.bounded(qsizetype(words.size()))];
    };
    const auto bytes = [&](int size) {
        // The loop writes each byte, so the buffer need not be cleared first.
        QByteArray data(size, Qt::Uninitialized);
        for (char &c : data)
            c = char(random.bounded(256));
        return data;
    };
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

    VantleLibrary library;
    library.items.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Ten equal chances: 0 to 5 make a website, 6 and 7 a folder, 8 and 9 a file, so about 60,
        // 20 and 20 percent.
        const int pick = int(random.bounded(10));
        const VantleKind kind = pick < 6   ? VantleKind::Web
                                : pick < 8 ? VantleKind::Folder
                                           : VantleKind::File;
        // The index ends both name and target, so no two items share either, even when the words
        // repeat. It also spaces the dates: item 2 is created 120 seconds after the base and
        // modified at 150.
        Vantle v{
            .id = QUuid::createUuid(),
            .name = word() + u' ' + word() + u' ' + QString::number(i),
            .target = kind == VantleKind::Web
                          ? u"https://www.%1-%2.example.com/%3/index.html?ref=%4"_s
                                .arg(word(), word(), word())
                                .arg(i)
                          : u"/home/ann/Documents/%1/%2 %3"_s.arg(word(), word()).arg(i),
            .kind = kind,
            .tags = {word(), word() + u'/' + word()},
            .notes =
                u"Saved while working on the %1 %2; see also the %3 folder.\nSecond line about %4."_s
                    .arg(word(), word(), word(), word()),
            .createdAt = base.addSecs(i * 60),
            .modifiedAt = base.addSecs(i * 60 + 30),
            .openCount = random.bounded(500)};
        if (random.bounded(2))
            v.lastOpenedAt = base.addSecs(i * 90);
        if (kind != VantleKind::Web)
            v.bookmarkData = bytes(360);
        // One item in four gets an icon of 1000 bytes, so icons add about 250 raw bytes an item on
        // average.
        if (random.bounded(4) == 0)
            v.customIconData = bytes(1000);
        if (random.bounded(10) == 0)
            v.favorite = true;
        // The key is a random UUID in upper case without braces; the value repeats the item's own
        // target.
        if (random.bounded(20) == 0)
            v.perMacTargets.insert(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                                   v.target);
        library.items.append(std::move(v));
    }
    return library;
}
