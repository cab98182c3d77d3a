/*
 * Checks how DestinationParser turns one text, a URL, a block of lines or a pasteboard into
 * candidates, and how it derives a name or a local URL from a target. The answers depend on what
 * exists on disk, so initTestCase builds a temporary home folder with known contents and moves
 * into an empty folder inside it; cleanupTestCase moves back out and restores HOME. Most tests are
 * tables: describe() flattens a candidate into one string, and the temporary home path is
 * rewritten to "~" so that the expected strings can be fixed in advance.
 */
#include "core/destinations/destinationparser.h"
#include "fakes/fakebookmarks.h"
#include "platform/mimedatapasteboard.h"

#include <QDir>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A candidate as "kind|target|name|bookmarked" for compact comparisons.
QString describe(const std::optional<VantleCandidate> &candidate)
{
    if (!candidate)
        return u"none"_s;
    // Bookmark data shows only as present or absent. In the tables below, existing paths carry it,
    // while missing paths and links do not.
    return candidate->kind.rawValue() + u'|' + candidate->target + u'|' + candidate->name + u'|' +
           (candidate->bookmarkData ? u"bookmark"_s : u"-"_s);
}

// Order and duplicates are kept, so comparing the lists checks both.
QStringList describe(const QList<VantleCandidate> &candidates)
{
    QStringList result;
    for (const VantleCandidate &candidate : candidates)
        result << describe(candidate);
    return result;
}

} // namespace

class TestDestinationParser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void candidateFromText_data();
    void candidateFromText();
    void relativePathInCurrentFolder();
    void candidateFromURL_data();
    void candidateFromURL();
    void candidatesFromText_data();
    void candidatesFromText();
    void candidatesFromPasteboard_data();
    void candidatesFromPasteboard();
    void suggestedName_data();
    void suggestedName();
    void localURL_data();
    void localURL();
    void desktopFileIsAnApplication_data();
    void desktopFileIsAnApplication();

private:
    QTemporaryDir m_home;
    QString m_oldHome;
    QString m_oldCurrent;
};

void TestDestinationParser::initTestCase()
{
    // A home folder of our own with known contents; the current folder is an
    // empty folder inside it.
    QVERIFY(m_home.isValid());
    // Must be read before the next line overwrites the variable.
    m_oldHome = qEnvironmentVariable("HOME");
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QDir home(m_home.path());
    QVERIFY(home.mkpath(u"Documents"_s));
    QVERIFY(home.mkpath(u"Tools/Real Tool.app"_s));
    QVERIFY(home.mkpath(u"work/empty"_s));
    // Opening for writing is enough to create the file. Plain.APP is a regular file while Real
    // Tool.app is a folder, which lets the rows tell an application folder from a file that merely
    // has the extension.
    QFile file(home.filePath(u"Tools/Plain.APP"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QFile notes(home.filePath(u"report.pdf"_s));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    QVERIFY(home.mkpath(u"entries"_s));
    // The "New Window" name in the action group must not replace the one in the main group. The
    // French name is split after \xa7 because a hex escape takes every hex digit that follows and
    // would swallow the "a" of "ais".
    const std::pair<const char *, QByteArray> entries[] = {
        {"firefox-esr.desktop", "# made by hand\n"
                                "[Desktop Entry]\n"
                                "Version=1.0\n"
                                "Name=Firefox ESR\n"
                                "Name[de]=Firefox ESR (deutsch)\n"
                                "Name[fr_CA]=Firefox ESR (Canada)\n"
                                "Name[fr]=Firefox ESR (fran\xc3\xa7"
                                "ais)\n"
                                "Exec=/usr/lib/firefox-esr/firefox-esr %u\n"
                                "Icon=firefox-esr\n"
                                "Type=Application\n"
                                "[Desktop Action new-window]\n"
                                "Name=New Window\n"},
        {"site.desktop", "[Desktop Entry]\nName=A link\nType=Link\nURL=https://example.com\n"},
        {"gone.desktop", "[Desktop Entry]\nName=Gone\nType=Application\nHidden=true\n"},
        {"notes.desktop", "just some notes\n"},
        {"late.desktop",
         "[Other Group]\nName=Other\n[Desktop Entry]\nName=Late\nType=Application\n"},
        {"lines.desktop", "[Desktop Entry]\nName=Two\\nlines\\tand a tab\nType=Application\n"},
        {"LOUD.DESKTOP", "[Desktop Entry]\nName=Loud\nType=Application\n"},
    };
    for (const auto &[name, text] : entries) {
        QFile entry(home.filePath(u"entries/"_s + QLatin1StringView(name)));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // The text is flushed and the file closed when entry goes out of scope at the end of each
        // pass, before a test reads it.
        entry.write(text);
    }
    m_oldCurrent = QDir::currentPath();
    // The folder is empty so that bare words such as "notes" or "example.com" match no item by
    // accident.
    QVERIFY(QDir::setCurrent(home.filePath(u"work/empty"_s)));
}

void TestDestinationParser::cleanupTestCase()
{
    // Leaves the temporary folder before m_home deletes it, since some systems refuse to remove a
    // folder that is the current one.
    QDir::setCurrent(m_oldCurrent);
    qputenv("HOME", m_oldHome.toUtf8());
}

void TestDestinationParser::candidateFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "~" stands for the test's home folder

    QTest::newRow("tilde path with spaces around")
        << u"  ~/Documents  "_s << u"folder|~/Documents|Documents|bookmark"_s;
    // A path that does not exist still gives a candidate: it counts as a file and has no bookmark.
    QTest::newRow("missing file") << u"/tmp/none/report.pdf"_s
                                  << u"file|/tmp/none/report.pdf|report.pdf|-"_s;
    QTest::newRow("existing file")
        << u"~/report.pdf"_s << u"file|~/report.pdf|report.pdf|bookmark"_s;
    // With nothing on disk to look at, the extension decides, and the name drops it: "Some
    // Tool.app" becomes "Some Tool".
    QTest::newRow("missing .app") << u"/Applications/Some Tool.app"_s
                                  << u"app|/Applications/Some Tool.app|Some Tool|-"_s;
    // The trailing slash is dropped from the target, so the same folder gives one target with or
    // without it.
    QTest::newRow(".app folder") << u"~/Tools/Real Tool.app/"_s
                                 << u"app|~/Tools/Real Tool.app|Real Tool|bookmark"_s;
    QTest::newRow("missing .APP in capitals")
        << u"/opt/Tools/Other Tool.APP"_s << u"app|/opt/Tools/Other Tool.APP|Other Tool|-"_s;
    // Here the disk overrules the extension: the item exists and is no folder, so it stays a file
    // and its name keeps ".APP". The missing path in the row above has only its extension to go
    // by.
    QTest::newRow(".APP regular file")
        << u"~/Tools/Plain.APP"_s << u"file|~/Tools/Plain.APP|Plain.APP|bookmark"_s;
    // Dropping a trailing slash must not leave an empty path here, and the name is the slash too.
    QTest::newRow("root folder") << u"/"_s << u"folder|/|/|bookmark"_s;
    QTest::newRow("bare word") << u"notes"_s << u"none"_s;
    QTest::newRow("empty") << u" \n\t "_s << u"none"_s;
    // The scheme is added to the target, and the name is the first label of the host with a
    // capital: example.com gives Example.
    QTest::newRow("bare domain") << u"example.com"_s << u"web|https://example.com|Example|-"_s;
    QTest::newRow("domain with www and path")
        << u"www.apple.com/mac"_s << u"web|https://www.apple.com/mac|Apple|-"_s;
    // A space rules out text that merely looks like a domain. Once the scheme is written out, as
    // in the next row, the same text is accepted and its space is kept unescaped.
    QTest::newRow("domain and path with a space") << u"example.com/my file"_s << u"none"_s;
    QTest::newRow("same with a scheme")
        << u"https://example.com/my file"_s << u"web|https://example.com/my file|Example|-"_s;
    // The scheme is recognised in capitals, yet the target keeps the spelling that was typed.
    QTest::newRow("http scheme in capitals")
        << u"HTTP://Example.org"_s << u"web|HTTP://Example.org|Example|-"_s;
    QTest::newRow("e-mail address")
        << u"ann@example.com"_s << u"email|mailto:ann@example.com|ann@example.com|-"_s;
    QTest::newRow("mailto link") << u"mailto:ann@example.com"_s
                                 << u"email|mailto:ann@example.com|ann@example.com|-"_s;
    QTest::newRow("display name and address")
        << u"Ann Smith <ann@example.com>"_s
        << u"email|mailto:Ann Smith <ann@example.com>|Ann Smith <ann@example.com>|-"_s;
    QTest::newRow("@ with a slash is not e-mail")
        << u"example.com/@ann"_s << u"web|https://example.com/@ann|Example|-"_s;
    QTest::newRow("mailto without @") << u"mailto:team"_s << u"email|mailto:team|team|-"_s;
    // Without a host the name comes from the scheme, with a capital after each hyphen: notes-app
    // gives Notes-App.
    QTest::newRow("custom scheme without host")
        << u"notes-app:open"_s << u"app|notes-app:open|Notes-App|-"_s;
    QTest::newRow("custom scheme with a phrase")
        << u"things:show my list"_s << u"app|things:show my list|Things|-"_s;
    // With a host, the host is the name and keeps its lower case.
    QTest::newRow("custom scheme with host")
        << u"slack://channel?id=1"_s << u"app|slack://channel?id=1|channel|-"_s;
    // A file URL is stored as a plain path, the same form a pasted path has.
    QTest::newRow("file URL") << u"file:///tmp/none/x.txt"_s << u"file|/tmp/none/x.txt|x.txt|-"_s;
    QTest::newRow("colon without a scheme") << u":nothing"_s << u"none"_s;
}

void TestDestinationParser::candidateFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    FakeBookmarks bookmarks;
    const DestinationParser parser(bookmarks);
    QCOMPARE(describe(parser.candidate(text)).replace(m_home.path(), u"~"_s), expected);
}

void TestDestinationParser::relativePathInCurrentFolder()
{
    FakeBookmarks bookmarks;
    const DestinationParser parser(bookmarks);
    // The same parser must answer differently before and after the folder is made, so an answer
    // cannot be remembered between calls.
    QCOMPARE(describe(parser.candidate(u"notes"_s)), u"none"_s);
    QDir().mkpath(u"notes"_s);
    const QString path = QDir::current().filePath(u"notes"_s);
    // The relative word comes back as an absolute path, so the target does not depend on the
    // current folder later.
    QCOMPARE(describe(parser.candidate(u"notes"_s)), u"folder|"_s + path + u"|notes|bookmark"_s);
    // A domain-like name of an item here is a path, not a web address.
    QFile clash(u"example.com"_s);
    QVERIFY(clash.open(QIODevice::WriteOnly));
    QCOMPARE(parser.candidate(u"example.com"_s)->kind, VantleKind(VantleKind::File));
    // Later tests need the folder empty again: candidatesFromText expects the line "notes" to be
    // dropped, which fails if this folder still exists.
    QDir(u"notes"_s).removeRecursively();
    clash.remove();
}

void TestDestinationParser::candidateFromURL_data()
{
    QTest::addColumn<QString>("url"); // "file://~" stands for the test's home folder
    QTest::addColumn<QString>("expected");

    QTest::newRow("web URL") << u"https://www.example.com/a?b=c"_s
                             << u"web|https://www.example.com/a?b=c|Example|-"_s;
    QTest::newRow("folder URL with trailing slash")
        << u"file://~/Documents/"_s << u"folder|~/Documents|Documents|bookmark"_s;
    // The escape is decoded, because the target is a path and not a URL: "my%20file.txt" is stored
    // as "my file.txt".
    QTest::newRow("file URL with escaped space")
        << u"file:///tmp/none/my%20file.txt"_s << u"file|/tmp/none/my file.txt|my file.txt|-"_s;
}

void TestDestinationParser::candidateFromURL()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    url.replace(u"file://~"_s, QUrl::fromLocalFile(m_home.path()).toString(QUrl::FullyEncoded));
    FakeBookmarks bookmarks;
    const DestinationParser parser(bookmarks);
    QCOMPARE(describe(parser.candidate(QUrl(url))).replace(m_home.path(), u"~"_s), expected);
}

void TestDestinationParser::desktopFileIsAnApplication_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // The entry has no English name, so the plain Name is used.
    QTest::newRow("an application, in English")
        << u"firefox-esr.desktop"_s << u"en_GB.UTF-8"_s
        << u"app|~/entries/firefox-esr.desktop|Firefox ESR|bookmark"_s;
    // There is no Name[fr_FR], so the language alone decides and Name[fr] is taken. Name[fr_CA]
    // stands earlier in the file but belongs to another country.
    QTest::newRow("its French name")
        << u"firefox-esr.desktop"_s << u"fr_FR.UTF-8"_s
        << u"app|~/entries/firefox-esr.desktop|Firefox ESR (français)|bookmark"_s;
    // The encoding and the "@euro" part are ignored when the key is looked up, and Name[fr_CA]
    // goes before Name[fr].
    QTest::newRow("the country's name first")
        << u"firefox-esr.desktop"_s << u"fr_CA.UTF-8@euro"_s
        << u"app|~/entries/firefox-esr.desktop|Firefox ESR (Canada)|bookmark"_s;
    QTest::newRow("C locale") << u"firefox-esr.desktop"_s << u"C"_s
                              << u"app|~/entries/firefox-esr.desktop|Firefox ESR|bookmark"_s;
    // Only Type=Application makes an application. Other entries fall back to a plain file, named
    // by the whole file name and not by their Name key.
    QTest::newRow("a link entry is a file")
        << u"site.desktop"_s << u"C"_s << u"file|~/entries/site.desktop|site.desktop|bookmark"_s;
    // Type=Application is not enough: Hidden=true makes this a plain file again.
    QTest::newRow("a deleted entry is a file")
        << u"gone.desktop"_s << u"C"_s << u"file|~/entries/gone.desktop|gone.desktop|bookmark"_s;
    QTest::newRow("the main group after another, its name")
        << u"late.desktop"_s << u"C"_s << u"app|~/entries/late.desktop|Late|bookmark"_s;
    // The file holds a backslash followed by n and by t, not real control characters. Each of
    // these escapes ends up as one space in the name.
    QTest::newRow("a name on one line")
        << u"lines.desktop"_s << u"C"_s
        << u"app|~/entries/lines.desktop|Two lines and a tab|bookmark"_s;
    QTest::newRow("an upper-case extension")
        << u"LOUD.DESKTOP"_s << u"C"_s << u"app|~/entries/LOUD.DESKTOP|Loud|bookmark"_s;
    QTest::newRow("not an entry at all")
        << u"notes.desktop"_s << u"C"_s << u"file|~/entries/notes.desktop|notes.desktop|bookmark"_s;
}

void TestDestinationParser::desktopFileIsAnApplication()
{
    QFETCH(QString, file);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    // Unset and empty are different states of the variable, so the code remembers whether it was
    // set at all and restores it with qputenv or qunsetenv accordingly.
    const std::optional<QByteArray> before =
        qEnvironmentVariableIsSet("LC_ALL") ? std::optional(qgetenv("LC_ALL")) : std::nullopt;
    // LC_ALL takes precedence over LANG and the other LC_ variables, so setting it alone fixes the
    // locale whatever the environment holds.
    qputenv("LC_ALL", locale.toUtf8());
    // Runs on every way out, also when a failed QCOMPARE returns early, so one row's locale cannot
    // leak into the next.
    const auto restore = qScopeGuard([&] {
        if (before)
            qputenv("LC_ALL", *before);
        else
            qunsetenv("LC_ALL");
    });
    FakeBookmarks bookmarks;
    const DestinationParser parser(bookmarks);
    const QString path = m_home.filePath(u"entries/"_s + file);
    // Dropped (a URL) and pasted (its path): the same application.
    QCOMPARE(describe(parser.candidate(QUrl::fromLocalFile(path))).replace(m_home.path(), u"~"_s),
             expected);
    QCOMPARE(describe(parser.candidate(path)).replace(m_home.path(), u"~"_s), expected);
}

void TestDestinationParser::candidatesFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Nine hosts with eight different breaks between them. The letters after \x0b and \x0c matter:
    // a hex escape takes all hex digits that follow, and it ends correctly here only because g and
    // h are not hex digits.
    QTest::newRow("every line break")
        << u"a.com\nb.com\rc.com\r\nd.com\u2028e.com\u2029f.com\x0bg.com\x0ch.com\u0085i.com"_s
        << QStringList{
               u"web|https://a.com|A|-"_s, u"web|https://b.com|B|-"_s, u"web|https://c.com|C|-"_s,
               u"web|https://d.com|D|-"_s, u"web|https://e.com|E|-"_s, u"web|https://f.com|F|-"_s,
               u"web|https://g.com|G|-"_s, u"web|https://h.com|H|-"_s, u"web|https://i.com|I|-"_s};
    // Duplicates stay at this level; they are removed when the lines come from a pasteboard, as
    // the next table shows.
    QTest::newRow("duplicates kept, blank and unknown lines dropped")
        << u"a.com\n\n   \nnotes\na.com\n"_s
        << QStringList{u"web|https://a.com|A|-"_s, u"web|https://a.com|A|-"_s};
    // The line is read as one text, and that text is no address, so nothing comes out of it.
    QTest::newRow("commas do not split") << u"a.com, b.com"_s << QStringList{};
}

void TestDestinationParser::candidatesFromText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    FakeBookmarks bookmarks;
    const DestinationParser parser(bookmarks);
    QCOMPARE(describe(parser.candidates(text)), expected);
}

void TestDestinationParser::candidatesFromPasteboard_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("text with the same address twice")
        << QList<QUrl>{} << u"a.com\na.com\nb.com"_s
        << QStringList{u"web|https://a.com|A|-"_s, u"web|https://b.com|B|-"_s};
    // Once there are URLs the text is ignored altogether: c.com is not even appended.
    QTest::newRow("URLs win over text")
        << QList<QUrl>{QUrl::fromLocalFile(u"/tmp/none/x.txt"_s), QUrl(u"https://b.com"_s)}
        << u"c.com"_s << QStringList{u"file|/tmp/none/x.txt|x.txt|-"_s, u"web|https://b.com|B|-"_s};
    QTest::newRow("duplicate URLs")
        << QList<QUrl>{QUrl(u"https://b.com"_s), QUrl(u"https://b.com"_s)} << QString()
        << QStringList{u"web|https://b.com|B|-"_s};
    QTest::newRow("nothing usable") << QList<QUrl>{} << u"just words"_s << QStringList{};
    QTest::newRow("empty") << QList<QUrl>{} << QString() << QStringList{};
}

void TestDestinationParser::candidatesFromPasteboard()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QMimeData data;
    // An empty list is not set at all, so the row tests data without URLs and not data with an
    // empty URL list.
    if (!urls.isEmpty())
        data.setUrls(urls);
    // A null string stands for no text on the pasteboard, so the "empty" row sets neither format.
    if (!text.isNull())
        data.setText(text);
    FakeBookmarks bookmarks;
    const DestinationParser parser(bookmarks);
    QCOMPARE(describe(parser.candidates(MimeDataPasteboard(&data))), expected);
    // A pasteboard without any mime data must give an empty list instead of crashing.
    QCOMPARE(describe(parser.candidates(MimeDataPasteboard(nullptr))), QStringList{});
}

void TestDestinationParser::suggestedName_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<VantleKind>("kind");
    QTest::addColumn<QString>("name");

    // A value streamed into a row must have exactly the type of its column, hence the VantleKind
    // objects here and the explicit conversions below.
    const VantleKind web = VantleKind::Web;
    const VantleKind app = VantleKind::App;
    QTest::newRow("www and company") << u"https://www.acme.com"_s << web << u"Acme"_s;
    // Only the first label counts, so a sub-domain hides the name of the site.
    QTest::newRow("sub-domain") << u"https://docs.github.com/x"_s << web << u"Docs"_s;
    // Just the first letter ends up a capital: MyShop becomes Myshop.
    QTest::newRow("mixed case host") << u"https://MyShop.example"_s << web << u"Myshop"_s;
    QTest::newRow("www removed case-sensitively") << u"https://WWW.acme.com"_s << web << u"Www"_s;
    QTest::newRow("hyphenated label") << u"https://my-site.org"_s << web << u"My-Site"_s;
    QTest::newRow("only www") << u"https://www."_s << web << u""_s;
    QTest::newRow("e-mail") << u"mailto:ann@example.com"_s << VantleKind(VantleKind::Email)
                            << u"ann@example.com"_s;
    // An app link uses its host whole, neither cut at the first dot nor given a capital.
    QTest::newRow("app link with host") << u"zoommtg://zoom.us/join"_s << app << u"zoom.us"_s;
    QTest::newRow("app link without host") << u"notes-app:open"_s << app << u"Notes-App"_s;
    // A space inside the host makes the URL invalid, so there is no host to take a name from and
    // the target itself is returned.
    QTest::newRow("unparseable") << u"https://exa mple.com"_s << web << u"https://exa mple.com"_s;
}

void TestDestinationParser::suggestedName()
{
    QFETCH(QString, target);
    QFETCH(VantleKind, kind);
    QFETCH(QString, name);
    QCOMPARE(DestinationParser::suggestedName(target, kind), name);
}

void TestDestinationParser::localURL_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<VantleKind>("kind");
    QTest::addColumn<QString>("url"); // empty: none

    QTest::newRow("folder") << u"/home/ann/My Projects"_s << VantleKind(VantleKind::Folder)
                            << u"file:///home/ann/My%20Projects"_s;
    // Left as it is, "#" would start a fragment and the URL would point to /tmp/a, so it has to
    // become %23.
    QTest::newRow("file") << u"/tmp/a#b.txt"_s << VantleKind(VantleKind::File)
                          << u"file:///tmp/a%23b.txt"_s;
    // An App target can be a path, a file URL or a link with another scheme. The first two give a
    // local URL; the link two rows below gives none.
    QTest::newRow("app path") << u"/usr/share/applications/x.desktop"_s
                              << VantleKind(VantleKind::App)
                              << u"file:///usr/share/applications/x.desktop"_s;
    QTest::newRow("app file URL") << u"file:///opt/tool"_s << VantleKind(VantleKind::App)
                                  << u"file:///opt/tool"_s;
    QTest::newRow("app link") << u"slack://open"_s << VantleKind(VantleKind::App) << QString();
    QTest::newRow("web") << u"https://example.com"_s << VantleKind(VantleKind::Web) << QString();
    QTest::newRow("email") << u"mailto:a@b.c"_s << VantleKind(VantleKind::Email) << QString();
    // The kind decides, not the look of the target: this path would give a URL if its kind were
    // File.
    QTest::newRow("unknown") << u"/tmp/x"_s << VantleKind(VantleKind::Unknown) << QString();
}

void TestDestinationParser::localURL()
{
    QFETCH(QString, target);
    QFETCH(VantleKind, kind);
    QFETCH(QString, url);
    const auto result = DestinationParser::localURL(target, kind);
    // No result becomes an empty string, which equals the null QString in the rows. FullyEncoded
    // keeps %20 visible, where the default form of toString would show a space.
    QCOMPARE(result ? result->toString(QUrl::FullyEncoded) : QString(), url);
}

// QMimeData belongs to Qt Core, so even the pasteboard tests run without a display.
QTEST_GUILESS_MAIN(TestDestinationParser)
#include "tst_destinationparser.moc"
