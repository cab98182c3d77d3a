// Real browsers, each showing a page served from 127.0.0.1 that holds a field
// shaped like an address bar, read through the real accessibility bus. Runs
// under tests/run-in-browser-desktop: no network but loopback, a window
// manager, and the accessibility bus turned on before any browser starts.
#include "app/appdelegate.h"
#include "core/capture/browsercapture.h"
#include "core/destinations/destinationparser.h"
#include "fakes/platformfakes.h"
#include "platform/linux/atspiaccessibilityreader.h"
#include "platform/linux/hotkeysystems.h"
#include "platform/linux/nobrowserscripting.h"
#include "platform/linux/x11frontmostapp.h"
#include "ui/editor/addeditorcontroller.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// python3's HTTP server on 127.0.0.1, serving one page. On port 80 (the test
// is root in a network namespace of its own): an address bar that hides the
// scheme shows "127.0.0.1/page.html", which reads as a web address, while
// "127.0.0.1:8000/page.html" would not.
class PageServer {
public:
    PageServer()
    {
        // The decoy: the page's own field, named and filled like the address
        // bar.
        for (const auto &[file, title] :
             {std::pair{"page.html", "Capture page"}, std::pair{"second.html", "Second page"}}) {
            QFile page(m_root.filePath(QString::fromLatin1(file)));
            if (page.open(QIODevice::WriteOnly)) {
                page.write(QByteArray("<!doctype html><html><head><title>") + title +
                           "</title></head><body><h1>" + title +
                           "</h1><label>Search or enter address <input id=\"url\" "
                           "aria-label=\"Search or enter address\" "
                           "value=\"https://decoy.example/\"></label></body></html>");
            }
        }
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(u"python3"_s, {u"-u"_s, u"-m"_s, u"http.server"_s, u"--bind"_s,
                                       u"127.0.0.1"_s, u"--directory"_s, m_root.path(), u"80"_s});
        static const QRegularExpression serving(u"port (\\d+)"_s);
        QByteArray output;
        while (m_port == 0 && m_process.waitForReadyRead(10000)) {
            output += m_process.readAllStandardOutput();
            const QRegularExpressionMatch match = serving.match(QString::fromUtf8(output));
            if (match.hasMatch())
                m_port = match.captured(1).toInt();
        }
    }
    ~PageServer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    static QString pageAddress() { return u"http://127.0.0.1/page.html"_s; }
    static QString secondAddress() { return u"http://127.0.0.1/second.html"_s; }
    bool isServing() const { return m_port != 0; }

private:
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
};

// A browser with a profile of its own, started on one page.
class Browser {
public:
    Browser(const QString &name, const QString &address)
    {
        QStringList arguments;
        QString program;
        if (name == u"chromium") {
            program = u"chromium"_s;
            arguments = {u"--no-sandbox"_s,
                         u"--force-renderer-accessibility"_s,
                         u"--disable-gpu"_s,
                         u"--no-first-run"_s,
                         u"--disable-background-networking"_s,
                         u"--disable-component-update"_s,
                         u"--disable-sync"_s,
                         u"--password-store=basic"_s,
                         u"--user-data-dir="_s + m_profile.path()};
        } else {
            program = u"firefox-esr"_s;
            QFile prefs(m_profile.filePath(u"user.js"_s));
            if (prefs.open(QIODevice::WriteOnly)) {
                // Nothing opens beside the page on a first start.
                prefs.write(
                    "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                    "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                    "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                    "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                    "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n");
            }
            arguments = {u"--no-remote"_s, u"--profile"_s, m_profile.path()};
        }
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(program, arguments + QStringList{address});
        m_arguments = arguments;
    }

    // Chromium: another window of the running browser (the second start hands
    // the address over and ends).
    void openWindow(const QString &address) const
    {
        QProcess::execute(u"chromium"_s, m_arguments + QStringList{u"--new-window"_s, address});
    }
    ~Browser()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QTemporaryDir m_profile;
    QProcess m_process;
    QStringList m_arguments;
};

// A window whose page address cannot be read, so that the capture has to find
// the address field.
class WithoutPageAddress : public AccessibleElement {
public:
    explicit WithoutPageAddress(std::shared_ptr<const AccessibleElement> window)
        : m_window(std::move(window))
    {}
    AccessibleRole role() const override { return m_window->role(); }
    QString identifier() const override { return m_window->identifier(); }
    QString description() const override { return m_window->description(); }
    std::optional<QString> value() const override { return m_window->value(); }
    std::optional<QString> url() const override { return std::nullopt; }
    QList<std::shared_ptr<const AccessibleElement>> children() const override
    {
        return m_window->children();
    }

private:
    std::shared_ptr<const AccessibleElement> m_window;
};

class AddressFieldOnly : public AccessibilityReader {
public:
    bool isTrusted() override { return m_reader.isTrusted(); }
    bool requestTrust() override { return m_reader.requestTrust(); }
    std::shared_ptr<const AccessibleElement> focusedWindow(const FrontmostApplication &app) override
    {
        std::shared_ptr<const AccessibleElement> window = m_reader.focusedWindow(app);
        return window ? std::make_shared<WithoutPageAddress>(std::move(window)) : nullptr;
    }

private:
    AtspiAccessibilityReader m_reader;
};

struct RealCapture {
    X11FrontmostApp frontmost;
    NoBrowserScripting scripting;
    AtspiAccessibilityReader accessibility;
    InodeBookmarks bookmarks;
    DestinationParser parser{bookmarks};

    Result<VantleCandidate> capture(AccessibilityReader &reader)
    {
        return BrowserCapture::capture({frontmost, scripting, reader, parser});
    }
    Result<VantleCandidate> capture() { return capture(accessibility); }
};

QString targetOf(const Result<VantleCandidate> &result)
{
    return result ? result->target : result.error();
}

AddEditorController *openEditor()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *editor = qobject_cast<AddEditorController *>(window);
            editor && editor->isVisible())
            return editor;
    }
    return nullptr;
}

bool accessibilityEnabled()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get.setArguments({u"org.a11y.Status"_s, u"IsEnabled"_s});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get);
    return !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

void setAccessibilityEnabled(bool enabled)
{
    QDBusMessage set = QDBusMessage::createMethodCall(
        u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.freedesktop.DBus.Properties"_s, u"Set"_s);
    set.setArguments(
        {u"org.a11y.Status"_s, u"IsEnabled"_s, QVariant::fromValue(QDBusVariant(enabled))});
    QDBusConnection::sessionBus().call(set);
}

constexpr int browserStart = 60000;

} // namespace

class TestBrowsers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void capturesThePageAddress_data();
    void capturesThePageAddress();
    void theWindowInFront();
    void thisProgramOrAccessibilityOff();

private:
    PageServer m_server;
};

void TestBrowsers::initTestCase()
{
    QVERIFY2(m_server.isServing(), "python3's HTTP server did not start");
    QVERIFY2(accessibilityEnabled(), "the accessibility bus is off");
}

void TestBrowsers::capturesThePageAddress_data()
{
    QTest::addColumn<QString>("browser");
    // The scheme of the address read from the address field: Chromium's
    // shows "127.0.0.1/page.html", which reads as a secure web address.
    QTest::addColumn<QString>("fieldScheme");
    QTest::newRow("Chromium") << u"chromium"_s << u"https"_s;
    QTest::newRow("Firefox ESR") << u"firefox"_s << u"http"_s;
}

void TestBrowsers::capturesThePageAddress()
{
    QFETCH(QString, browser);
    QFETCH(QString, fieldScheme);
    const QString page = m_server.pageAddress();

    // The program runs before the browser starts, so the browser's window is
    // the active one when the shortcut is pressed.
    PlatformFakes fakes;
    RealCapture real;
    QTemporaryDir data;
    const std::unique_ptr<HotKeySystem> hotKeys = createHotKeySystem();
    AppDelegate app(fakes.platform(*hotKeys, real.frontmost, real.scripting, real.accessibility),
                    {data.filePath(u"data"_s), std::chrono::hours(1)});
    app.finishLaunching();

    Browser running(browser, page);
    // The browser's tree is readable a moment after its window shows.
    QVERIFY2(QTest::qWaitFor([&] { return targetOf(real.capture()) == page; }, browserStart),
             qPrintable(targetOf(real.capture())));

    // Without the page's address the browser's own address field is found
    // (the page's field with the same words sits deeper in the tree; that
    // pages are never entered is shown with made-up trees). Chromium fills
    // its address bar a moment after the page's address.
    AddressFieldOnly fieldOnly;
    QVERIFY2(QTest::qWaitFor([&] { return real.capture(fieldOnly).ok(); }, 10000),
             qPrintable(targetOf(real.capture(fieldOnly))));
    const Result<VantleCandidate> fromField = real.capture(fieldOnly);
    QCOMPARE(QUrl(fromField->target).scheme(), fieldScheme);
    QCOMPARE(QUrl(fromField->target).host(), u"127.0.0.1"_s);
    QCOMPARE(QUrl(fromField->target).path(), u"/page.html"_s);

    // The shortcut opens the editor with the page's address, and saving it
    // adds the page to the library.
    QProcess::execute(u"xdotool"_s, {u"key"_s, u"--clearmodifiers"_s, u"ctrl+alt+d"_s});
    QTRY_VERIFY_WITH_TIMEOUT(openEditor(), 10000);
    AddEditorController *editor = openEditor();
    QCOMPARE(editor->destinationField()->text(), page);
    QVERIFY(fakes.dialogs.errors.isEmpty());
    editor->saveButton()->click();
    QTRY_COMPARE(app.store().items().size(), qsizetype(1));
    QCOMPARE(app.store().items().constFirst().target, page);
    // Added through the editor: no notification (that is for adds without it).
    QVERIFY(fakes.notifier.posted.isEmpty());
}

void TestBrowsers::theWindowInFront()
{
    // Chromium's accessibility tree marks no window active here, or leaves
    // the mark on a window the user left: the window in front is found by
    // its title and place.
    RealCapture real;
    Browser running(u"chromium"_s, PageServer::pageAddress());
    QVERIFY2(QTest::qWaitFor([&] { return targetOf(real.capture()) == PageServer::pageAddress(); },
                             browserStart),
             qPrintable(targetOf(real.capture())));
    running.openWindow(PageServer::secondAddress());
    QVERIFY2(QTest::qWaitFor(
                 [&] { return targetOf(real.capture()) == PageServer::secondAddress(); }, 30000),
             qPrintable(targetOf(real.capture())));
}

void TestBrowsers::thisProgramOrAccessibilityOff()
{
    RealCapture real;
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(targetOf(real.capture()), BrowserCapture::Message::noBrowser());

    // The switch is asked before any window of the other program is read,
    // and turned on for the next press.
    setAccessibilityEnabled(false);
    const auto restore = qScopeGuard([] { setAccessibilityEnabled(true); });
    QProcess other;
    other.start(u"xmessage"_s, {u"-geometry"_s, u"+300+300"_s, u"another program"_s});
    QVERIFY(QTest::qWaitFor([&] {
        const std::optional<FrontmostApplication> app = real.frontmost.frontmost();
        return app && !app->isThisApplication;
    }));
    QCOMPARE(targetOf(real.capture()), BrowserCapture::Message::accessibilityTurnedOn());
    QVERIFY(accessibilityEnabled());
    other.kill();
    other.waitForFinished();
}

QTEST_MAIN(TestBrowsers)
#include "tst_browsers.moc"
