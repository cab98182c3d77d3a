/*
 * Turns the text of a bookmark export into a BookmarkHaul in one forward pass, with no document
 * tree. The loop in run() cuts the text into tags with readTag() and hands each to take(), which
 * keeps a stack of open folders and decides whose text is being collected. An entry is stored only
 * when the next structural tag, or the end of the text, closes it through finishOpenEntry(), so
 * unclosed entries need no special case. An H3 only names a folder; the DL after it opens it. The
 * parse state lives in Reader's members and is not reset, so read() builds a new Reader for each
 * call.
 */
#include "core/bookmarks/netscapebookmarkreader.h"

#include "core/model/tagpath.h"

#include <QHash>
#include <QList>
#include <QLocale>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One level of the open-folder stack. A list with no heading before it also gets a level, as a
// nameless root.
struct Folder {
    QString name;
    // A browser's own root: its name gives no tag.
    bool root = false;
};

// take() and finishBookmark() look names up by exact match, which is why both kinds of name are
// stored in upper case.
struct Tag {
    QString name; // upper case
    bool closing = false;
    QHash<QString, QString> attributes; // names in upper case, values decoded
};

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u':';
}

// Reads the tag that starts at `html[pos]` ('<'), moving `pos` past it.
Tag readTag(QStringView html, qsizetype &pos)
{
    // For `<A HREF="x?a&amp;b" ADD_DATE="10">` the result is the name A with HREF "x?a&b" and
    // ADD_DATE "10", and `pos` is just behind the ">".
    Tag tag;
    qsizetype i = pos + 1;
    if (i < html.size() && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < html.size() && isNameCharacter(html[i]))
        ++i;
    tag.name = html.sliced(nameStart, i - nameStart).toString().toUpper();
    // Each round consumes at least one character (white space, a slash, a name or a "="), so the
    // loop ends on malformed tags too.
    while (i < html.size() && html[i] != u'>') {
        if (html[i].isSpace() || html[i] == u'/') {
            ++i;
            continue;
        }
        const qsizetype attributeStart = i;
        while (i < html.size() && html[i] != u'=' && html[i] != u'>' && !html[i].isSpace())
            ++i;
        const QString attribute =
            html.sliced(attributeStart, i - attributeStart).toString().toUpper();
        // White space around "=" is accepted. An attribute without "=" is still recorded, with an
        // empty value.
        while (i < html.size() && html[i].isSpace())
            ++i;
        QString value;
        if (i < html.size() && html[i] == u'=') {
            ++i;
            while (i < html.size() && html[i].isSpace())
                ++i;
            if (i < html.size() && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i];
                // A quoted value may hold ">" and spaces, so only the same quote ends it. If that
                // quote is missing, the value takes the rest of the text.
                const qsizetype end = html.indexOf(quote, i + 1);
                const qsizetype stop = end < 0 ? html.size() : end;
                value = NetscapeBookmarkReader::decodeEntities(html.sliced(i + 1, stop - i - 1));
                i = end < 0 ? html.size() : end + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < html.size() && html[i] != u'>' && !html[i].isSpace())
                    ++i;
                value =
                    NetscapeBookmarkReader::decodeEntities(html.sliced(valueStart, i - valueStart));
            }
        }
        // When an attribute is repeated, the last value replaces the earlier ones.
        if (!attribute.isEmpty())
            tag.attributes.insert(attribute, value);
    }
    // A tag cut off by the end of the text leaves `pos` at the size, which ends the loop in run().
    pos = i < html.size() ? i + 1 : html.size();
    return tag;
}

// "1700000000" gives 14 November 2023, 22:13:20 UTC; the same moment in milliseconds,
// "1700000000000", is above the upper bound and gives no date. A missing attribute arrives as
// empty text, which fails the number conversion.
std::optional<QDateTime> dateFromSeconds(const QString &text)
{
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    // Between 1980 and 2200: anything else is not a date in seconds.
    if (!ok || seconds < 315532800 || seconds > 7258118400)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// "news, ,work " gives "news" and "work": parts that are blank after trimming are dropped.
QStringList tagsFrom(const QString &text)
{
    QStringList tags;
    for (const QString &tag : text.split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = tag.trimmed();
        if (!trimmed.isEmpty())
            tags.append(trimmed);
    }
    return tags;
}

// Collapses runs of white space as a browser shows the name.
QString displayText(const QString &raw)
{
    // Entities are decoded first so that encoded white space collapses too: "A&nbsp;&#10;B"
    // becomes "A B".
    return NetscapeBookmarkReader::decodeEntities(raw).simplified();
}

// Holds only a view of the text, so the caller's text must outlive run().
class Reader {
public:
    Reader(QStringView html, const std::atomic_bool *cancelled)
        : m_html(html)
        , m_cancelled(cancelled)
    {}

    Result<BookmarkHaul> run()
    {
        // The marker alone is not required: a text without it is accepted as long as a list was
        // seen.
        const bool declared =
            m_html.left(4096).contains(u"NETSCAPE-Bookmark-file"_s, Qt::CaseInsensitive);
        qsizetype pos = 0;
        qsizetype tags = 0;
        while (pos < m_html.size()) {
            const qsizetype open = m_html.indexOf(u'<', pos);
            const qsizetype textEnd = open < 0 ? m_html.size() : open;
            // Tags that take() does not treat as structural leave the entry open, so its text is
            // gathered in pieces: "Big <b>news</b>" becomes "Big news".
            if (m_collecting != Entry::None)
                m_text += m_html.sliced(pos, textEnd - pos);
            if (open < 0)
                break;
            pos = open;
            // Comments are matched before other "<!" constructs because a comment may contain ">",
            // which ends a doctype.
            if (m_html.sliced(pos).startsWith(u"<!--"_s)) {
                const qsizetype end = m_html.indexOf(u"-->"_s, pos + 4);
                pos = end < 0 ? m_html.size() : end + 3;
                continue;
            }
            if (pos + 1 < m_html.size() && m_html[pos + 1] == u'!') {
                const qsizetype end = m_html.indexOf(u'>', pos);
                pos = end < 0 ? m_html.size() : end + 1;
                continue;
            }
            // The flag is read at every 4096th tag, which keeps the atomic load out of the common
            // path.
            if ((++tags & 0xfff) == 0 && m_cancelled && m_cancelled->load())
                return Result<BookmarkHaul>::failure(u"The import was cancelled."_s);
            const Tag tag = readTag(m_html, pos);
            if (std::optional<QString> error = take(tag))
                return Result<BookmarkHaul>::failure(*error);
            if (m_haul.bookmarks.size() > NetscapeBookmarkReader::mostBookmarks)
                return Result<BookmarkHaul>::failure(
                    u"The file holds more than %1 bookmarks; it is not a browser's bookmark file."_s
                        .arg(QLocale().toString(NetscapeBookmarkReader::mostBookmarks)));
        }
        // The last entry may have no tag after it, such as a closing description; without this
        // call it would be lost.
        finishOpenEntry();
        m_haul.complete = m_folders.isEmpty();
        if (m_html.trimmed().isEmpty())
            return Result<BookmarkHaul>::failure(u"The file is empty."_s);
        if (!declared && !m_sawList)
            return Result<BookmarkHaul>::failure(
                u"This is not a bookmark file: it has no list of bookmarks. Choose a file that a browser's “Export Bookmarks” wrote."_s);
        return m_haul;
    }

private:
    // Says which entry m_text is being gathered for; with None, text between tags is dropped.
    enum class Entry { None, Folder, Bookmark, Description };

    // Returns the error that ends the read, or nothing to go on. The open entry is finished before
    // the tag acts, because finishing uses the folder stack as it was: in `<A HREF="x">Name</DL>`
    // the bookmark still belongs to the folder that the DL closes.
    std::optional<QString> take(const Tag &tag)
    {
        const QString &name = tag.name;
        const bool structural = name == u"DT" || name == u"DL" || name == u"H3" || name == u"A" ||
                                name == u"HR" || name == u"DD";
        if (m_collecting != Entry::None && structural)
            finishOpenEntry();
        if (tag.closing) {
            // A surplus `</DL>` is ignored. The cached folder names must be dropped whenever the
            // stack changes, here and where a list opens.
            if (name == u"DL" && !m_folders.isEmpty()) {
                m_folders.removeLast();
                m_folderNames.reset();
            }
            return std::nullopt;
        }
        if (name == u"DL") {
            m_sawList = true;
            if (m_folders.size() >= NetscapeBookmarkReader::deepestFolder)
                return u"The file nests its folders more than %1 deep; it is not a browser's bookmark file."_s
                    .arg(NetscapeBookmarkReader::deepestFolder);
            // Even a list without a heading takes a level, so that its `</DL>` does not close the
            // folder around it.
            m_folders.append(m_pendingFolder.value_or(Folder{QString(), true}));
            m_folderNames.reset();
            m_pendingFolder.reset();
        } else if (name == u"H3") {
            m_pendingFolder.reset();
            // The root marks stand on the opening tag, before the name is known; finishOpenEntry()
            // joins the two.
            m_folderIsRoot = tag.attributes.value(u"PERSONAL_TOOLBAR_FOLDER"_s) == u"true" ||
                             tag.attributes.value(u"UNFILED_BOOKMARKS_FOLDER"_s) == u"true";
            begin(Entry::Folder);
        } else if (name == u"A") {
            m_anchor = tag.attributes;
            begin(Entry::Bookmark);
        } else if (name == u"DD") {
            // A description counts only straight after a stored bookmark. After a folder heading
            // or a skipped bookmarklet the flag is false, so the text does not land on an earlier
            // bookmark.
            if (m_lastWasBookmark)
                begin(Entry::Description);
        } else if (name == u"HR") {
            ++m_haul.separators;
        }
        if (name != u"DD")
            m_lastWasBookmark = false;
        return std::nullopt;
    }

    // The names of the open folders below the roots, as deep as the tag tree
    // goes: one list shared by the bookmarks of a folder.
    const QStringList &folderNames()
    {
        // Roots are skipped and use up none of the depth limit: a nameless root, a toolbar root,
        // "Work" and "Docs" give "Work", "Docs".
        if (!m_folderNames) {
            QStringList names;
            for (const Folder &folder : std::as_const(m_folders)) {
                if (!folder.root && names.size() < TagPath::deepestLevel)
                    names.append(folder.name);
            }
            m_folderNames = std::move(names);
        }
        return *m_folderNames;
    }

    void begin(Entry entry)
    {
        m_collecting = entry;
        m_text.clear();
    }

    void finishOpenEntry()
    {
        // The state is cleared first, so a second call finds None and does nothing.
        const Entry entry = m_collecting;
        m_collecting = Entry::None;
        switch (entry) {
        case Entry::None: break;
        case Entry::Folder: m_pendingFolder = Folder{displayText(m_text), m_folderIsRoot}; break;
        case Entry::Bookmark: finishBookmark(); break;
        case Entry::Description:
            // Line breaks in a description are the user's: only its ends are trimmed.
            if (!m_haul.bookmarks.isEmpty())
                m_haul.bookmarks.last().description =
                    NetscapeBookmarkReader::decodeEntities(m_text).trimmed();
            break;
        }
    }

    void finishBookmark()
    {
        // Entries without an address are counted here; admits() counts bookmarklets and queries
        // itself.
        const QString address = m_anchor.value(u"HREF"_s).trimmed();
        if (address.isEmpty()) {
            ++m_haul.empty;
            return;
        }
        if (!m_haul.admits(address))
            return;
        ImportedBookmark bookmark{.name = displayText(m_text),
                                  .address = address,
                                  .tags = tagsFrom(m_anchor.value(u"TAGS"_s)),
                                  .keyword = m_anchor.value(u"SHORTCUTURL"_s).trimmed(),
                                  .addedAt = dateFromSeconds(m_anchor.value(u"ADD_DATE"_s))};
        bookmark.folders = folderNames();
        m_haul.bookmarks.append(std::move(bookmark));
        m_lastWasBookmark = true;
    }

    QStringView m_html;
    const std::atomic_bool *m_cancelled;
    BookmarkHaul m_haul;
    QList<Folder> m_folders;
    // Empty means out of date; folderNames() rebuilds it on demand.
    std::optional<QStringList> m_folderNames;
    // The last finished heading, waiting for the list that opens it.
    std::optional<Folder> m_pendingFolder;
    bool m_folderIsRoot = false;
    Entry m_collecting = Entry::None;
    // Raw text, with its entities still encoded until the entry is finished.
    QString m_text;
    QHash<QString, QString> m_anchor;
    bool m_lastWasBookmark = false;
    bool m_sawList = false;
};

} // namespace

Result<BookmarkHaul> NetscapeBookmarkReader::read(QStringView html,
                                                  const std::atomic_bool *cancelled)
{
    return Reader(html, cancelled).run();
}

QString NetscapeBookmarkReader::decodeEntities(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    static const QHash<QString, QChar> named{{u"amp"_s, u'&'},   {u"lt"_s, u'<'},
                                             {u"gt"_s, u'>'},    {u"quot"_s, u'"'},
                                             {u"apos"_s, u'\''}, {u"nbsp"_s, QChar(0xa0)}};
    // Decoded output is not scanned again: "&amp;lt;" becomes "&lt;", not "<".
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // An entity is short: the ";" is looked for among the next few characters only.
        const qsizetype end =
            c == u'&'
                ? text.sliced(i + 1, std::min<qsizetype>(11, text.size() - i - 1)).indexOf(u';')
                : -1;
        // `end` counts from behind the "&": in "&#233;" it is 4, which puts the semicolon at index
        // 5.
        const qsizetype semicolon = end < 0 ? -1 : i + 1 + end;
        if (semicolon < 0) {
            out += c;
            ++i;
            continue;
        }
        const QStringView body = text.sliced(i + 1, semicolon - i - 1);
        bool ok = false;
        if (body.startsWith(u'#')) {
            const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
            const uint code = body.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Zero, surrogate halves and values beyond Unicode's last code point are refused and
            // stay as written.
            ok = ok && code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
            if (ok) {
                // A code point above 0xffff becomes two QChars, which is why it goes through
                // UCS-4.
                const char32_t point = code;
                out += QString::fromUcs4(&point, 1);
            }
        } else if (const auto found = named.constFind(body.toString()); found != named.cend()) {
            out += *found;
            ok = true;
        }
        if (ok) {
            i = semicolon + 1;
        } else {
            // Only the "&" is copied, so an entity right behind it is still found: "&x&lt;"
            // becomes "&x<".
            out += c;
            ++i;
        }
    }
    return out;
}
