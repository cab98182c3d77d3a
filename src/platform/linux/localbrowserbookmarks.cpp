#include "platform/linux/localbrowserbookmarks.h"

#include "core/bookmarks/chromiumbookmarkreader.h"
#include "core/bookmarks/netscapebookmarkreader.h"
#include "platform/linux/browserprofiles.h"
#include "platform/linux/firefoxplaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // A pipe or a device would hold the reader for ever.
    if (const QFileInfo info(source.path); info.exists() && !info.isFile())
        return Result<BookmarkHaul>::failure(
            u"“%1” is not a file: only a bookmark file can be imported."_s.arg(source.path));
    if (source.format == BookmarkSource::Format::FirefoxPlaces)
        return FirefoxPlaces::read(source.path, cancelled);

    QFile file(source.path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<BookmarkHaul>::failure(
            u"“%1” could not be opened: %2."_s.arg(source.path, file.errorString()));
    if (file.size() > largestFile)
        return Result<BookmarkHaul>::failure(
            u"“%1” is %2, larger than any bookmark file (at most %3): it was not read."_s.arg(
                source.path, QLocale().formattedDataSize(file.size()),
                QLocale().formattedDataSize(largestFile)));
    const QByteArray bytes = file.read(largestFile + 1);
    if (file.error() != QFileDevice::NoError)
        return Result<BookmarkHaul>::failure(
            u"“%1” could not be read: %2."_s.arg(source.path, file.errorString()));
    if (source.format == BookmarkSource::Format::ChromiumJson)
        return ChromiumBookmarkReader::read(bytes);
    return NetscapeBookmarkReader::read(QString::fromUtf8(bytes), &cancelled);
}
