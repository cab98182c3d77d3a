/*
 * Finds the browsers' bookmark sources and reads one of them with the reader its format calls for.
 * Firefox's places go straight to FirefoxPlaces, while the other formats are loaded whole into
 * memory first. Problems with the file come back as a failure with a message for the user.
 */
#include "platform/linux/localbrowserbookmarks.h"

#include "core/bookmarks/chromiumbookmarkreader.h"
#include "core/bookmarks/netscapebookmarkreader.h"
#include "core/support/atomicfile.h"
#include "platform/linux/browserprofiles.h"
#include "platform/linux/firefoxplaces.h"

#include <QDir>
#include <QLocale>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

QList<BookmarkSource> LocalBrowserBookmarks::find() const
{
    return BrowserProfiles::find(QDir::homePath(), QProcessEnvironment::systemEnvironment());
}

Result<BookmarkHaul> LocalBrowserBookmarks::read(const BookmarkSource &source,
                                                 const std::atomic_bool &cancelled) const
{
    if (source.format == BookmarkSource::Format::FirefoxPlaces)
        return FirefoxPlaces::read(source.path, cancelled);

    // Read without ever waiting on a pipe or a device in the file's place.
    const AtomicFile::Contents contents = AtomicFile::read(source.path, 0, largestFile);
    // File type and size are tested before the outcome, so a pipe or an oversized file gets its
    // own message instead of the general one.
    if (contents.info && !S_ISREG(contents.info->st_mode))
        return Result<BookmarkHaul>::failure(FirefoxPlaces::notAFile(source.path));
    // The limit is 67,108,864 bytes; a file of exactly that size is still accepted.
    if (contents.info && contents.info->st_size > largestFile)
        return Result<BookmarkHaul>::failure(
            u"“%1” is %2, larger than any bookmark file (at most %3): it was not read."_s.arg(
                source.path, QLocale().formattedDataSize(contents.info->st_size),
                QLocale().formattedDataSize(largestFile)));
    if (contents.outcome != AtomicFile::Contents::Outcome::Read)
        return Result<BookmarkHaul>::failure(u"“%1” could not be opened: %2."_s.arg(
            source.path, contents.error.isEmpty() ? u"there is no such file"_s : contents.error));
    const QByteArray &bytes = contents.bytes;
    if (source.format == BookmarkSource::Format::ChromiumJson)
        return ChromiumBookmarkReader::read(bytes);
    // Any format not handled above is read as Netscape HTML, so a new format needs its own branch
    // before this line.
    return NetscapeBookmarkReader::read(QString::fromUtf8(bytes), &cancelled);
}
