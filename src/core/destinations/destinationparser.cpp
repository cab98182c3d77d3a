/*
 * Turns typed text, URLs and pasteboard contents into candidates. Text is tried as a path first,
 * then as a mail address, then as a web address or other URL; what proves to be a local file goes
 * to the URL overload, which tells files, folders and applications apart and creates the bookmark.
 * That overload hands non-local URLs back to the text one, so the two call each other. The list
 * functions run them over lines or URLs, while suggestedName and localURL work from a target
 * alone, without reading the disk.
 */
#include "core/destinations/destinationparser.h"

#include "core/destinations/desktopentry.h"
#include "core/ports/bookmarks.h"
#include "core/ports/pasteboard.h"
#include "core/support/paths.h"
#include "core/support/textunits.h"

#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// URLs are parsed the RFC 3986 way, percent-encoding characters a URL may not
// hold (spaces, non-ASCII) instead of refusing the text.
QUrl parseURL(const QString &text)
{
    return QUrl(text, QUrl::TolerantMode);
}

// First letter of each word upper case, the rest lower case. A word is a run
// of letters and digits, so "my-site" becomes "My-Site".
QString capitalized(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    // Works by grapheme, so a letter with a combining accent is cased as one unit and the accent
    // does not start a new word.
    TextUnits::forEachGrapheme(text, [&](QStringView grapheme) {
        const QChar first = grapheme.front();
        if (!first.isLetterOrNumber()) {
            wordStart = true;
            result += grapheme;
            return;
        }
        result += wordStart ? grapheme.toString().toUpper() : grapheme.toString().toLower();
        wordStart = false;
    });
    return result;
}

// The host as written in `target` (QUrl lower-cases hosts, and the naming rules
// remove "www." case-sensitively). Empty when the URL has no authority.
QString writtenHost(const QString &target, const QUrl &url)
{
    if (url.host().isEmpty())
        return QString();
    const qsizetype authorityStart = target.indexOf(u"//"_s);
    if (authorityStart < 0)
        return url.host();
    qsizetype end = authorityStart + 2;
    while (end < target.size() && target[end] != u'/' && target[end] != u'?' && target[end] != u'#')
        ++end;
    QString authority = target.sliced(authorityStart + 2, end - authorityStart - 2);
    // Without an "@" lastIndexOf gives -1, so the slice starts at 0 and keeps the whole authority.
    authority = authority.sliced(authority.lastIndexOf(u'@') + 1);
    // An IPv6 literal has colons of its own, so it is cut at its bracket before the search for a
    // port.
    if (authority.startsWith(u'['))
        return authority.sliced(0, authority.indexOf(u']') + 1);
    const qsizetype colon = authority.lastIndexOf(u':');
    if (colon >= 0)
        authority.truncate(colon);
    // Only trust the written form when it is the same host QUrl found.
    return authority.compare(url.host(), Qt::CaseInsensitive) == 0 ? authority : url.host();
}

QString removingAll(QString text, const QString &what)
{
    return text.remove(what);
}

QString lastPathComponent(const QString &path)
{
    // Without a slash the index is -1 and the whole text is returned; "/" gives an empty name.
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.sliced(slash + 1);
}

QString withoutExtension(const QString &name)
{
    // A dot in front is part of the name, not the start of an extension: ".profile" stays whole,
    // and "a.tar.gz" becomes "a.tar".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QString pathExtension(const QString &name)
{
    // Must follow the same dot rule as withoutExtension, because candidate tests the extension
    // here and strips it there.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.sliced(dot + 1) : QString();
}

// A URL's path as the file system names it, without a trailing "/".
QString filePath(const QUrl &url)
{
    QString path = url.toLocalFile();
    // A slash left at the end would make the last component empty and give one folder two
    // different targets. The size test keeps the root "/" itself.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

std::optional<VantleCandidate> DestinationParser::candidate(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;

    const QString expanded = Paths::expandTilde(trimmed);
    // An absolute path is taken even when nothing exists there.
    if (expanded.startsWith(u'/'))
        return candidate(QUrl::fromLocalFile(expanded));
    // Other text is a path only if it exists, seen from the working directory. This comes before
    // the address rules, so an existing file called "example.com" wins over the web site.
    if (QFileInfo::exists(expanded))
        return candidate(QUrl::fromLocalFile(QFileInfo(expanded).absoluteFilePath()));

    QString t = trimmed;
    if (t.contains(u'@') && !t.contains(u"://"_s) && !t.contains(u'/')) {
        const QString target = t.startsWith(u"mailto:"_s) ? t : u"mailto:"_s + t;
        return VantleCandidate{target, removingAll(t, u"mailto:"_s), VantleKind::Email,
                               std::nullopt};
    }
    if (!t.contains(u':')) {
        if (!t.contains(u'.') || t.contains(u' '))
            return std::nullopt;
        t.prepend(u"https://"_s);
    }

    const QUrl url = parseURL(t);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // The URL overload treats this scheme as local and does not call back here, which ends the
    // mutual recursion.
    if (scheme == u"file")
        return candidate(url);
    // A scheme that is neither web nor mail, such as "irc", is taken to belong to an application.
    const VantleKind kind = scheme == u"http" || scheme == u"https" ? VantleKind::Web
                            : scheme == u"mailto"                   ? VantleKind::Email
                                                                    : VantleKind::App;
    // The target is the text as written, not the URL's own form, so that suggestedName can still
    // find the host's original letter case.
    return VantleCandidate{t, suggestedName(t, kind), kind, std::nullopt};
}

std::optional<VantleCandidate> DestinationParser::candidate(const QUrl &url) const
{
    if (!url.isLocalFile())
        return candidate(url.toString(QUrl::FullyEncoded));

    const QString path = filePath(url);
    // A path QUrl cannot hold (control characters, say) comes back empty: no destination.
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    // A missing path is not refused: it counts as a file, or as an application if it ends in
    // ".app".
    const bool exists = info.exists();
    const bool isFolder = exists && info.isDir();

    const QString lastComponent = lastPathComponent(path);
    VantleKind kind = VantleKind::File;
    QString name;
    // Linux has no application bundles: no folder is reported as an
    // application, so "X.app" folders are recognised by their extension alone.
    const QString extension = pathExtension(lastComponent).toLower();
    // A desktop file of an application stands for the application: it opens
    // by launching the entry, under the entry's own name.
    if (DesktopEntry::isDesktopFile(lastComponent) && exists && !isFolder) {
        // An entry that cannot be read, is hidden, has no name or is of another type falls through
        // and becomes an ordinary file under its full file name.
        if (const std::optional<DesktopEntry> entry =
                DesktopEntry::read(path, DesktopEntry::messagesLocale());
            entry && entry->isApplication())
            return VantleCandidate{path, entry->name, VantleKind::App, m_bookmarks.create(path)};
    }
    if (extension != u"app") {
        kind = isFolder ? VantleKind::Folder : VantleKind::File;
        name = lastComponent;
    } else if (exists && !isFolder) {
        kind = VantleKind::File;
        name = lastComponent;
    } else {
        // Reached by an "X.app" folder and by an "X.app" path where nothing exists; both are named
        // "X".
        kind = VantleKind::App;
        name = withoutExtension(lastComponent);
    }
    // The root folder has no last component, so its path serves as its name.
    if (name.isEmpty())
        name = path;

    return VantleCandidate{path, name, kind, m_bookmarks.create(path)};
}

QList<VantleCandidate> DestinationParser::candidates(const QString &text) const
{
    QList<VantleCandidate> result;
    for (const QString &line : TextUnits::splitLines(text)) {
        if (auto found = candidate(line))
            result.append(std::move(*found));
    }
    return result;
}

QList<VantleCandidate> DestinationParser::candidates(const Pasteboard &pasteboard) const
{
    QList<VantleCandidate> found;
    for (const QUrl &url : pasteboard.urls()) {
        if (auto one = candidate(url))
            found.append(std::move(*one));
    }
    if (found.isEmpty()) {
        if (const auto text = pasteboard.string())
            found = candidates(*text);
    }

    QList<VantleCandidate> unique;
    QSet<QString> targets;
    for (VantleCandidate &one : found) {
        if (!targets.contains(one.target)) {
            // The target must be noted before the move below, which may leave it empty. The first
            // of several equal targets keeps its place, and equal means the same text, letter case
            // included.
            targets.insert(one.target);
            unique.append(std::move(one));
        }
    }
    return unique;
}

QString DestinationParser::suggestedName(const QString &target, VantleKind kind)
{
    const QUrl url = parseURL(target);
    if (!url.isValid())
        return target;
    switch (kind.value()) {
    case VantleKind::Web: {
        QString host = writtenHost(target, url);
        if (host.isEmpty())
            host = target;
        const QString rest = removingAll(host, u"www."_s);
        const QStringList pieces = rest.split(u'.', Qt::SkipEmptyParts);
        return pieces.isEmpty() ? rest : capitalized(pieces.first());
    }
    case VantleKind::Email: return removingAll(target, u"mailto:"_s);
    default: {
        const QString host = writtenHost(target, url);
        if (!host.isEmpty())
            return host;
        if (!url.scheme().isEmpty())
            return capitalized(url.scheme());
        return target;
    }
    }
}

std::optional<QUrl> DestinationParser::localURL(const QString &target, VantleKind kind)
{
    switch (kind.value()) {
    case VantleKind::Folder:
    case VantleKind::File: return QUrl::fromLocalFile(target);
    // An application's target is either a path or a URL with a scheme of its own; the second kind
    // has no file unless the scheme is "file".
    case VantleKind::App: {
        if (target.startsWith(u'/'))
            return QUrl::fromLocalFile(target);
        const QUrl url = parseURL(target);
        if (url.isValid() && url.isLocalFile())
            return url;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}
