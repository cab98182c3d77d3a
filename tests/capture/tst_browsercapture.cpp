#include "core/capture/browsercapture.h"
#include "core/destinations/destinationparser.h"
#include "fakes/fakeaccessibility.h"
#include "fakes/fakebookmarks.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using Element = std::shared_ptr<FakeElement>;

namespace {

constexpr qint64 browserProcess = 4242;

struct Fixture {
    FakeBookmarks bookmarks;
    DestinationParser parser{bookmarks};
    FakeFrontmostApp frontmost;
    FakeBrowserScripting scripting;
    FakeAccessibilityReader accessibility;
    Element window = FakeElement::group();

    Fixture()
    {
        frontmost.app =
            FrontmostApplication{.identifier = u"firefox-esr"_s, .processId = browserProcess};
        accessibility.windows.insert(browserProcess, window);
    }

    // "web|target|name", or the failure's message.
    QString capture()
    {
        const Result<VantleCandidate> result =
            BrowserCapture::capture({frontmost, scripting, accessibility, parser});
        if (!result)
            return result.error();
        return result->kind.rawValue() + u'|' + result->target + u'|' + result->name;
    }
};

using Setup = std::function<void(Fixture &)>;

Element addressField(const QString &value)
{
    return FakeElement::field(u"urlbar-input"_s, u"Search or enter address"_s, value);
}

// `count` elements that are not fields.
QList<Element> filler(int count)
{
    QList<Element> elements;
    for (int i = 0; i < count; ++i)
        elements << FakeElement::group();
    return elements;
}

const QString qtPage = u"web|https://www.qt.io/product|Qt"_s;

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestBrowserCapture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void capture_data();
    void capture();
    void addressFieldWords_data();
    void addressFieldWords();
    void webPagesAreNeverEntered();
    void searchLimits_data();
    void searchLimits();
    void scriptsForKnownBrowsers_data();
    void scriptsForKnownBrowsers();
    void webCandidate_data();
    void webCandidate();
};

void TestBrowserCapture::capture_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("scriptsRun");
    QTest::addColumn<int>("trustRequests");

    const QString noBrowser = BrowserCapture::Message::noBrowser();
    QTest::newRow("this program is in front")
        << Setup([](Fixture &f) { f.frontmost.app->isThisApplication = true; }) << noBrowser << 0
        << 0;
    QTest::newRow("no window is active")
        << Setup([](Fixture &f) { f.frontmost.app.reset(); }) << noBrowser << 0 << 0;
    QTest::newRow("the application has no identifier")
        << Setup([](Fixture &f) { f.frontmost.app->identifier.clear(); }) << noBrowser << 0 << 0;

    QTest::newRow("a scriptable browser answers") << Setup([](Fixture &f) {
        f.frontmost.app->identifier = u"com.google.Chrome"_s;
        f.scripting.outcome.text = u"https://www.qt.io/product"_s;
        f.accessibility.trusted = false;
    }) << qtPage << 1 << 0;
    QTest::newRow("a scriptable browser refuses: no accessibility fallback")
        << Setup([](Fixture &f) {
               f.frontmost.app->identifier = u"com.apple.Safari"_s;
               f.scripting.outcome.errorNumber = BrowserScripting::notPermitted;
               f.window->append(addressField(u"https://www.qt.io/product"_s));
           })
        << BrowserCapture::Message::scriptingRefused() << 1 << 0;
    QTest::newRow("a scripted tab without a host falls back to the window")
        << Setup([](Fixture &f) {
               f.frontmost.app->identifier = u"com.brave.Browser"_s;
               f.scripting.outcome.text = u"file:///home/ann/notes.txt"_s;
               f.window->append(addressField(u"https://www.qt.io/product"_s));
           })
        << qtPage << 1 << 0;
    QTest::newRow("another script error falls back to the window") << Setup([](Fixture &f) {
        f.frontmost.app->identifier = u"com.vivaldi.Vivaldi"_s;
        f.scripting.outcome.errorNumber = -600;
        f.window->setURL(u"https://www.qt.io/product"_s);
    }) << qtPage << 1 << 0;

    QTest::newRow("accessibility off: turned on, and what to do next") << Setup([](Fixture &f) {
        f.accessibility.trusted = false;
        f.window->setURL(u"https://www.qt.io/product"_s);
    }) << BrowserCapture::Message::accessibilityTurnedOn() << 0 << 1;
    QTest::newRow("accessibility off and can't be turned on: how to") << Setup([](Fixture &f) {
        f.accessibility.trusted = false;
        f.accessibility.turnsOn = false;
        f.window->setURL(u"https://www.qt.io/product"_s);
    }) << BrowserCapture::Message::accessibilityOff() << 0 << 1;
    QTest::newRow("no window of the process")
        << Setup([](Fixture &f) { f.accessibility.windows.clear(); })
        << BrowserCapture::Message::noWindow() << 0 << 0;
    QTest::newRow("the window's address")
        << Setup([](Fixture &f) { f.window->setURL(u"https://www.qt.io/product"_s); }) << qtPage
        << 0 << 0;
    QTest::newRow("the window's address is not said: the field is searched")
        << Setup([](Fixture &f) {
               f.window->append(
                   FakeElement::nested(addressField(u"https://www.qt.io/product"_s), 3));
           })
        << qtPage << 0 << 0;
    QTest::newRow("the window shows no web page: typed text in the field is not taken")
        << Setup([](Fixture &f) {
               f.window->setURL(u"about:blank"_s);
               f.window->append(addressField(u"evil.example/typed"_s));
           })
        << BrowserCapture::Message::noAddress() << 0 << 0;
    QTest::newRow("an empty window")
        << Setup([](Fixture &) {}) << BrowserCapture::Message::noAddress() << 0 << 0;
    QTest::newRow("plain words in the address field are passed over") << Setup([](Fixture &f) {
        f.window->append(addressField(u"what is qt"_s));
        f.window->append(FakeElement::nested(addressField(u"https://www.qt.io/product"_s), 2));
    }) << qtPage << 0 << 0;
    QTest::newRow("an address in a field without the words is passed over")
        << Setup([](Fixture &f) {
               f.window->append(
                   FakeElement::field(u"notes"_s, u"Notes"_s, u"https://a.example/"_s));
           })
        << BrowserCapture::Message::noAddress() << 0 << 0;
    QTest::newRow("the words on something that is not a field are passed over")
        << Setup([](Fixture &f) {
               f.window->append(FakeElement::field(u"urlbar"_s, u"Address"_s,
                                                   u"https://a.example/"_s, AccessibleRole::Other));
           })
        << BrowserCapture::Message::noAddress() << 0 << 0;
}

void TestBrowserCapture::capture()
{
    QFETCH(Setup, setup);
    QFETCH(QString, expected);
    QFETCH(int, scriptsRun);
    QFETCH(int, trustRequests);
    Fixture f;
    setup(f);
    QCOMPARE(f.capture(), expected);
    QCOMPARE(f.scripting.scripts.size(), scriptsRun);
    QCOMPARE(f.accessibility.trustRequests, trustRequests);
}

void TestBrowserCapture::addressFieldWords_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("description");

    QTest::newRow("identifier with url") << u"urlbar-input"_s << QString();
    QTest::newRow("description with address, capitalised")
        << QString() << u"Address and search bar"_s;
    QTest::newRow("description with location, upper case") << QString() << u"LOCATION"_s;
    QTest::newRow("search or enter, across the words") << QString() << u"Search or Enter address"_s;
    QTest::newRow("keyword spans identifier and description") << u"search or"_s << u"Enter"_s;
}

void TestBrowserCapture::addressFieldWords()
{
    QFETCH(QString, identifier);
    QFETCH(QString, description);
    Fixture f;
    f.window->append(FakeElement::field(identifier, description, u"https://www.qt.io/product"_s));
    QCOMPARE(f.capture(), qtPage);
}

void TestBrowserCapture::webPagesAreNeverEntered()
{
    // The page holds a decoy shaped like the address bar, ahead of the real
    // one in the search's order.
    Fixture f;
    const Element decoy = addressField(u"https://decoy.example/"_s);
    const Element page = FakeElement::webDocument({decoy});
    f.window->append(page);
    f.window->append(FakeElement::nested(addressField(u"what is qt"_s), 1));
    QCOMPARE(f.capture(), BrowserCapture::Message::noAddress());
    QCOMPARE(page->childReads, 0);

    // A page that is itself the window's content shows nothing either.
    Fixture g;
    const Element onlyPage = FakeElement::webDocument({decoy});
    g.accessibility.windows.insert(browserProcess, onlyPage);
    QCOMPARE(g.capture(), BrowserCapture::Message::noAddress());
    QCOMPARE(onlyPage->childReads, 0);
}

void TestBrowserCapture::searchLimits_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("found");

    // The window is the first element taken.
    QTest::newRow("the field is the 300th element") << Setup([](Fixture &f) {
        for (const Element &e : filler(298))
            f.window->append(e);
        f.window->append(addressField(u"https://www.qt.io/product"_s));
    }) << true;
    QTest::newRow("the field is the 301st element") << Setup([](Fixture &f) {
        for (const Element &e : filler(299))
            f.window->append(e);
        f.window->append(addressField(u"https://www.qt.io/product"_s));
    }) << false;
    QTest::newRow("the field at depth 12") << Setup([](Fixture &f) {
        f.window->append(FakeElement::nested(addressField(u"https://www.qt.io/product"_s), 11));
    }) << true;
    QTest::newRow("the field at depth 13") << Setup([](Fixture &f) {
        f.window->append(FakeElement::nested(addressField(u"https://www.qt.io/product"_s), 12));
    }) << false;
}

void TestBrowserCapture::searchLimits()
{
    QFETCH(Setup, setup);
    QFETCH(bool, found);
    Fixture f;
    setup(f);
    QCOMPARE(f.capture(), found ? qtPage : BrowserCapture::Message::noAddress());
}

void TestBrowserCapture::scriptsForKnownBrowsers_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Safari")
        << u"com.apple.Safari"_s
        << u"with timeout of 5 seconds\ntell application id \"com.apple.Safari\" "
           u"to return URL of current tab of front window\nend timeout"_s;
    QTest::newRow("Arc, last of the Chromium family")
        << u"company.thebrowser.Browser"_s
        << u"with timeout of 5 seconds\ntell application id \"company.thebrowser.Browser\" to "
           u"return URL of active tab of front window\nend timeout"_s;
    QTest::newRow("a window class is no bundle identifier") << u"Chromium"_s << QString();
    QTest::newRow("identifiers are exact") << u"com.google.chrome"_s << QString();
}

void TestBrowserCapture::scriptsForKnownBrowsers()
{
    QFETCH(QString, identifier);
    QFETCH(QString, expected);
    QCOMPARE(BrowserCapture::script(identifier).value_or(QString()), expected);
}

void TestBrowserCapture::webCandidate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("an address") << u"https://www.qt.io/product"_s << qtPage;
    QTest::newRow("a loopback page")
        << u"http://127.0.0.1:8123/page.html"_s << u"web|http://127.0.0.1:8123/page.html|127"_s;
    QTest::newRow("a host without a scheme")
        << u"www.qt.io/product"_s << u"web|https://www.qt.io/product|Qt"_s;
    QTest::newRow("a name and password are left out")
        << u"http://ann:secret@intranet.example/wiki"_s
        << u"web|http://intranet.example/wiki|Intranet"_s;
    QTest::newRow("a name alone is left out") << u"https://ann@www.qt.io/product"_s << qtPage;
    QTest::newRow("plain words") << u"what is qt"_s << u"none"_s;
    QTest::newRow("a local file") << u"file:///home/ann/notes.txt"_s << u"none"_s;
    QTest::newRow("an e-mail address") << u"mailto:ann@example.com"_s << u"none"_s;
    QTest::newRow("an empty tab") << u"about:blank"_s << u"none"_s;
    QTest::newRow("nothing") << QString() << u"none"_s;
}

void TestBrowserCapture::webCandidate()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Fixture f;
    const std::optional<VantleCandidate> candidate = BrowserCapture::webCandidate(text, f.parser);
    QCOMPARE(candidate
                 ? candidate->kind.rawValue() + u'|' + candidate->target + u'|' + candidate->name
                 : u"none"_s,
             expected);
}

QTEST_GUILESS_MAIN(TestBrowserCapture)
#include "tst_browsercapture.moc"
