#include "core/bookmarks/chromiumbookmarkreader.h"
#include "core/bookmarks/netscapebookmarkreader.h"
#include "core/bookmarks/netscapebookmarkwriter.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "name | address | Folder/Sub | tag,tag | keyword": one line a bookmark.
QStringList described(const BookmarkHaul &haul)
{
    QStringList lines;
    for (const ImportedBookmark &b : haul.bookmarks)
        lines << QStringList{b.name, b.address, b.folders.join(u'/'), b.tags.join(u','), b.keyword}
                     .join(u" | "_s);
    return lines;
}

// The shape Firefox writes at quit: the menu is the top list, the toolbar and
// "Other Bookmarks" are folders in it marked as roots, a rule and the next
// entry share a line, descriptions follow in <DD>.
const QString firefoxExport = uR"x(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file. -->
<meta http-equiv="Content-Security-Policy" content="default-src 'self'; script-src 'none'; img-src data: *; object-src 'none'"></meta>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks Menu</H1>

<DL><p>
    <DT><A HREF="https://example.com/menu-top" ADD_DATE="1700000000" LAST_MODIFIED="1700000001" SHORTCUTURL="mt" TAGS="alpha,beta">Menu top</A>
    <HR>    <DT><A HREF="javascript:alert(1)" ADD_DATE="1700000000">A bookmarklet</A>
    <DT><A HREF="place:sort=8&maxResults=10">Most visited</A>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000000">Level 1</H3>
    <DL><p>
        <DT><H3>Level 2</H3>
        <DL><p>
            <DT><A HREF="https://example.com/deep?x=1&amp;y=%20z" TAGS="beta">Deep &amp; &lt;escaped&gt; &quot;title&quot;</A>
            <DD>A note &#233;
        </DL><p>
    </DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000000" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks Toolbar</H3>
    <DL><p>
        <DT><A HREF="https://example.org/tb" SHORTCUTURL="tb">Toolbar item</A>
        <DT><H3>Work</H3>
        <DL><p>
            <DT><A HREF="https://xn--bcher-kva.example/%C3%BC">Bücher 日本語</A>
        </DL><p>
    </DL><p>
    <DT><H3 UNFILED_BOOKMARKS_FOLDER="true">Other Bookmarks</H3>
    <DL><p>
        <DT><A HREF="https://example.net/unfiled">Unfiled item</A>
    </DL><p>
</DL>
)x"_s;

// Chromium's export: lower-case attributes, no rule, no closing </p>.
const QString chromiumExport = uR"x(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="13442005559" LAST_MODIFIED="0" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks bar</H3>
    <DL><p>
        <DT><A HREF="https://example.org/bar" ADD_DATE="1700000000" ICON="data:image/png;base64,AAAA">Bar link</A>
        <DT><H3>Work</H3>
        <DL><p>
            <DT><H3>Deeper</H3>
            <DL><p>
                <DT><a href='https://example.org/deep?a=1&b=2'>Deep ü</a>
            </DL><p>
        </DL><p>
    </DL><p>
    <DT><A HREF="https://example.net/other">Other link</A>
</DL><p>
)x"_s;

QString nested(int depth)
{
    QString html = u"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"_s;
    for (int i = 0; i < depth; ++i)
        html += u"<DT><H3>F</H3><DL><p>"_s;
    html += u"<DT><A HREF=\"https://example.org/x\">x</A>"_s;
    return html;
}

QByteArray chromiumNested(int depth)
{
    QByteArray json = R"x({"roots":{"bookmark_bar":{"type":"folder","name":"Bar","children":[)x";
    for (int i = 0; i < depth; ++i)
        json += R"x({"type":"folder","name":"F","children":[)x";
    json += R"x({"type":"url","name":"x","url":"https://example.org/x"})x";
    for (int i = 0; i < depth; ++i)
        json += "]}";
    json += "]}}}";
    return json;
}

} // namespace

class TestBookmarkReaders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void netscape_data();
    void netscape();
    void netscapeCutShort();
    void netscapeRefuses_data();
    void netscapeRefuses();
    void entities_data();
    void entities();
    void chromium_data();
    void chromium();
    void chromiumRefuses_data();
    void chromiumRefuses();
    void writtenFileReadsBack();
};

void TestBookmarkReaders::netscape_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("bookmarks");
    QTest::addColumn<QList<qsizetype>>("skipped"); // separators, scripts, queries

    QTest::newRow("Firefox's own export: roots dropped, bookmarklet and query counted")
        << firefoxExport
        << QStringList{u"Menu top | https://example.com/menu-top |  | alpha,beta | mt"_s,
                       uR"x(Deep & <escaped> "title" | https://example.com/deep?x=1&y=%20z | Level 1/Level 2 | beta | )x"_s,
                       u"Toolbar item | https://example.org/tb |  |  | tb"_s,
                       u"Bücher 日本語 | https://xn--bcher-kva.example/%C3%BC | Work |  | "_s,
                       u"Unfiled item | https://example.net/unfiled |  |  | "_s}
        << QList<qsizetype>{1, 1, 1};
    QTest::newRow("Chromium's export: the bar is a root, lower-case tags and quotes")
        << chromiumExport
        << QStringList{u"Bar link | https://example.org/bar |  |  | "_s,
                       u"Deep ü | https://example.org/deep?a=1&b=2 | Work/Deeper |  | "_s,
                       u"Other link | https://example.net/other |  |  | "_s}
        << QList<qsizetype>{0, 0, 0};
    QTest::newRow("unclosed anchor and folder end at the next entry")
        << u"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>Open folder<DL><DT><A "
           u"HREF=\"https://a.example/\">A"
           "<DT><A HREF=https://b.example/>B</A></DL>"_s
        << QStringList{u"A | https://a.example/ | Open folder |  | "_s,
                       u"B | https://b.example/ | Open folder |  | "_s}
        << QList<qsizetype>{0, 0, 0};
    QTest::newRow("an anchor without an address and an empty folder give nothing")
        << u"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><A>nothing</A><DT><H3>Empty</H3><DL></DL></DL>"_s
        << QStringList{} << QList<qsizetype>{0, 0, 0};
    QTest::newRow("a comment hides what it holds")
        << u"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><!-- <DT><A HREF=\"https://hidden.example/\">h</A> --></DL>"_s
        << QStringList{} << QList<qsizetype>{0, 0, 0};
}

void TestBookmarkReaders::netscapeCutShort()
{
    // A file that ends inside a folder reads, and says it may be cut short.
    const qsizetype cut = firefoxExport.indexOf(u"Toolbar item"_s);
    const Result<BookmarkHaul> haul = NetscapeBookmarkReader::read(firefoxExport.left(cut));
    QVERIFY2(haul.ok(), qPrintable(haul.error()));
    QVERIFY(!haul->complete);
    QCOMPARE(haul->bookmarks.size(), 3); // the last one cut inside its name
    QVERIFY(NetscapeBookmarkReader::read(firefoxExport)->complete);
}

void TestBookmarkReaders::netscape()
{
    QFETCH(QString, html);
    QFETCH(QStringList, bookmarks);
    QFETCH(QList<qsizetype>, skipped);

    const Result<BookmarkHaul> haul = NetscapeBookmarkReader::read(html);
    QVERIFY2(haul.ok(), qPrintable(haul.error()));
    QCOMPARE(described(*haul), bookmarks);
    QCOMPARE((QList<qsizetype>{haul->separators, haul->scripts, haul->queries}), skipped);
}

void TestBookmarkReaders::netscapeRefuses_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("message");

    QTest::newRow("10,000 folders deep") << nested(10000) << u"more than 1000 deep"_s;
    QTest::newRow("a page that is no bookmark file")
        << u"<html><body><a href=\"https://example.org/\">x</a></body></html>"_s
        << u"not a bookmark file"_s;
    QTest::newRow("an empty file") << u"\n  \n"_s << u"The file is empty."_s;
    QTest::newRow("binary noise") << QString::fromLatin1(QByteArray(4096, '\x01'))
                                  << u"not a bookmark file"_s;
}

void TestBookmarkReaders::netscapeRefuses()
{
    QFETCH(QString, html);
    QFETCH(QString, message);

    const Result<BookmarkHaul> haul = NetscapeBookmarkReader::read(html);
    QVERIFY(!haul.ok());
    QVERIFY2(haul.error().contains(message), qPrintable(haul.error()));
}

void TestBookmarkReaders::entities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");

    QTest::newRow("named") << u"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;"_s
                           << u"a & b <c> \"d\" 'e'"_s;
    QTest::newRow("decimal and hexadecimal, beyond the basic plane")
        << u"&#233;&#xE9;&#x1F600;"_s << u"éé😀"_s;
    QTest::newRow("unknown, unterminated and out of range are kept")
        << u"&bogus; & &#xD800; &#99999999;"_s << u"&bogus; & &#xD800; &#99999999;"_s;
}

void TestBookmarkReaders::entities()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(NetscapeBookmarkReader::decodeEntities(text), decoded);
}

void TestBookmarkReaders::chromium_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("bookmarks");
    QTest::addColumn<qsizetype>("scripts");

    QTest::newRow("the three roots, nested folders, a bookmarklet")
        << QByteArray(R"x({"roots": {
  "bookmark_bar": {"type": "folder", "name": "Bookmarks bar", "children": [
    {"type": "url", "name": "Bar link", "url": "https://example.org/bar", "date_added": "13342005559634747"},
    {"type": "url", "name": "Script", "url": "javascript:void(0)"},
    {"type": "folder", "name": "Work", "children": [
      {"type": "folder", "name": "Deeper", "children": [
        {"type": "url", "name": "Deep ü", "url": "https://example.org/deep?a=1&b=2"}]}]}]},
  "other": {"type": "folder", "name": "Other bookmarks", "children": [
    {"type": "url", "name": "Other link", "url": "https://example.net/other"}]},
  "synced": {"type": "folder", "name": "Mobile bookmarks", "children": []}},
 "version": 1})x")
        << QStringList{u"Bar link | https://example.org/bar |  |  | "_s,
                       u"Deep ü | https://example.org/deep?a=1&b=2 | Work/Deeper |  | "_s,
                       u"Other link | https://example.net/other |  |  | "_s}
        << qsizetype(1);
    QTest::newRow("children of the wrong type are passed over")
        << QByteArray(R"x({"roots": {"bookmark_bar": {"type": "folder", "children": [1, "x", null,
            {"type": "url", "name": "Kept", "url": "https://example.org/kept"},
            {"type": "url", "name": "No address"}]}}})x")
        << QStringList{u"Kept | https://example.org/kept |  |  | "_s} << qsizetype(0);
}

void TestBookmarkReaders::chromium()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, bookmarks);
    QFETCH(qsizetype, scripts);

    const Result<BookmarkHaul> haul = ChromiumBookmarkReader::read(json);
    QVERIFY2(haul.ok(), qPrintable(haul.error()));
    QCOMPARE(described(*haul), bookmarks);
    QCOMPARE(haul->scripts, scripts);
}

void TestBookmarkReaders::chromiumRefuses_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    QTest::newRow("not JSON") << QByteArray("<html>not json") << u"could not be read"_s;
    QTest::newRow("cut short") << QByteArray(R"x({"roots": {"bookmark_bar": {"type": "fold)x")
                               << u"could not be read"_s;
    QTest::newRow("JSON without roots") << QByteArray(R"x({"version": 1})x") << u"roots"_s;
    QTest::newRow("an array") << QByteArray("[1, 2]") << u"roots"_s;
    QTest::newRow("folders 300 deep") << chromiumNested(300) << u"more than 200 deep"_s;
    QTest::newRow("folders 10,000 deep") << chromiumNested(10000) << u"could not be read"_s;
}

void TestBookmarkReaders::chromiumRefuses()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);

    const Result<BookmarkHaul> haul = ChromiumBookmarkReader::read(json);
    QVERIFY(!haul.ok());
    QVERIFY2(haul.error().contains(message), qPrintable(haul.error()));
}

void TestBookmarkReaders::writtenFileReadsBack()
{
    const QDateTime created = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const QList<Vantle> vantles{
        Vantle{.name = u"Top <b>&\"quoted\""_s,
               .target = u"https://example.org/?a=1&b=\"2\""_s,
               .kind = VantleKind::Web,
               .notes = u"two\nlines"_s,
               .createdAt = created},
        Vantle{
            .name = u"Projects"_s, .target = u"/home/user/Projects"_s, .kind = VantleKind::Folder},
        Vantle{.name = u"Docs"_s,
               .target = u"https://example.org/docs"_s,
               .kind = VantleKind::Web,
               .tags = {u"Work/Docs"_s, u"later"_s}},
        Vantle{.name = u"Notes ü"_s,
               .target = u"/home/user/my notes.txt"_s,
               .kind = VantleKind::File,
               .tags = {u"Work"_s}},
    };
    const QByteArray html = NetscapeBookmarkWriter::write(vantles);
    const Result<BookmarkHaul> haul = NetscapeBookmarkReader::read(QString::fromUtf8(html));
    QVERIFY2(haul.ok(), qPrintable(haul.error()));
    QCOMPARE(described(*haul),
             (QStringList{uR"x(Top <b>&"quoted" | https://example.org/?a=1&b="2" |  |  | )x"_s,
                          u"Projects | file:///home/user/Projects/ |  |  | "_s,
                          u"Notes ü | file:///home/user/my%20notes.txt | Work | Work | "_s,
                          u"Docs | https://example.org/docs | Work/Docs | Work/Docs,later | "_s}));
    QCOMPARE(haul->bookmarks[0].description, u"two\nlines"_s); // notes keep their lines
    QCOMPARE(haul->bookmarks[0].addedAt, created);
}

QTEST_GUILESS_MAIN(TestBookmarkReaders)
#include "tst_bookmarkreaders.moc"
