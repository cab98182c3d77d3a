/*
 * Derives two things from text: the cache file name of a key, and the addresses where a site's
 * icon may be found. Both are computed without touching the disk or the network.
 */
#include "core/icons/webiconaddress.h"

#include "core/support/boundedrequest.h"

#include <QDir>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace WebIconAddress {

namespace {

constexpr qsizetype maximumCharacters = 120;
// A file name holds 255 bytes; ".icon" takes five of them.
constexpr qsizetype maximumNameBytes = 250;

bool isLetterOrDigit(char32_t c)
{
    // Combining marks count as part of a letter, so an "e" followed by a separate accent keeps the
    // accent instead of gaining an underscore.
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return QChar::isLetterOrNumber(c);
    }
}

} // namespace

QString standardFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(u"com.morvane.Dodazev/WebIcons"_s);
}

QString fileKey(const QString &key)
{
    QString replaced;
    replaced.reserve(key.size());
    // Walking by code point gives a character outside the basic plane one underscore, not one for
    // each half of its surrogate pair.
    for (const char32_t c : QStringView(key).toUcs4()) {
        if (isLetterOrDigit(c))
            replaced.append(QStringView(QChar::fromUcs4(c)));
        else
            replaced.append(u'_');
    }

    // Cut between characters as the reader sees them, never inside one.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, replaced);
    qsizetype characters = 0;
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (characters < maximumCharacters) {
        const qsizetype next = boundaries.toNextBoundary();
        if (next < 0)
            break;
        // Both limits apply and the first one reached ends the name. With letters of three bytes
        // each, 83 of them take 249 bytes and the next would make 252, so the name ends well
        // before 120 characters.
        bytes += QStringView(replaced).sliced(end, next - end).toUtf8().size();
        if (bytes > maximumNameBytes)
            break;
        end = next;
        ++characters;
    }
    return replaced.left(end);
}

QList<QUrl> candidates(const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !BoundedRequest::isWebAddress(url))
        return {};
    const QString scheme = url.scheme().toLower();
    QList<QUrl> addresses;
    for (const QString &path : {u"/apple-touch-icon.png"_s, u"/favicon.ico"_s}) {
        // Built from an empty address so that the target's path, query and user name are not
        // carried over.
        QUrl address;
        address.setScheme(scheme);
        address.setHost(url.host());
        // A site served on its own port keeps its icons there too.
        address.setPort(url.port());
        address.setPath(path);
        if (address.isValid())
            addresses.append(address);
    }
    // The order matters, as the fetcher tries the addresses from first to last.
    return addresses;
}

} // namespace WebIconAddress
