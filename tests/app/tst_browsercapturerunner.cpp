#include "app/browsercapturerunner.h"
#include "core/destinations/destinationparser.h"
#include "fakes/fakeaccessibility.h"
#include "fakes/fakebookmarks.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// Holds the capture at its first read until the test lets it go, and notes
// the thread it was read on.
class HeldFrontmostApp : public FrontmostApp {
public:
    std::optional<FrontmostApplication> frontmost() const override
    {
        readOn = QThread::currentThread();
        reached.release();
        go.acquire();
        return FrontmostApplication{
            .identifier = QStringLiteral("Dodazev"), .processId = 1, .isThisApplication = true};
    }
    mutable QSemaphore reached;
    mutable QSemaphore go;
    mutable QThread *readOn = nullptr;
};

} // namespace

class TestBrowserCaptureRunner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneCaptureAtATimeOffTheWindowsThread();
    void quitWaitsForARunningCapture();
};

void TestBrowserCaptureRunner::oneCaptureAtATimeOffTheWindowsThread()
{
    HeldFrontmostApp frontmost;
    FakeBrowserScripting scripting;
    FakeAccessibilityReader accessibility;
    FakeBookmarks bookmarks;
    const DestinationParser parser(bookmarks);
    BrowserCaptureRunner runner({frontmost, scripting, accessibility, parser});
    QList<QString> messages;
    QList<QThread *> reportedOn;
    connect(&runner, &BrowserCaptureRunner::finished, this,
            [&](const Result<VantleCandidate> &result) {
                messages << result.error();
                reportedOn << QThread::currentThread();
            });

    QVERIFY(runner.start());
    frontmost.reached.acquire();
    // A second press while the first reads the browser is dropped.
    QVERIFY(runner.isRunning());
    QVERIFY(!runner.start());
    frontmost.go.release();
    QTRY_COMPARE(messages, QList<QString>{BrowserCapture::Message::noBrowser()});
    QVERIFY(frontmost.readOn != QThread::currentThread());
    QCOMPARE(reportedOn, QList<QThread *>{QThread::currentThread()});
    QVERIFY(!runner.isRunning());

    // And a later press reads again.
    frontmost.go.release();
    QVERIFY(runner.start());
    QTRY_COMPARE(messages.size(), 2);
}

void TestBrowserCaptureRunner::quitWaitsForARunningCapture()
{
    HeldFrontmostApp frontmost;
    FakeBrowserScripting scripting;
    FakeAccessibilityReader accessibility;
    FakeBookmarks bookmarks;
    const DestinationParser parser(bookmarks);
    auto runner = std::make_unique<BrowserCaptureRunner>(
        BrowserCapture::Services{frontmost, scripting, accessibility, parser});
    int reports = 0;
    connect(runner.get(), &BrowserCaptureRunner::finished, this, [&reports] { ++reports; });
    QVERIFY(runner->start());
    frontmost.reached.acquire();
    frontmost.go.release();
    // The capture ends inside the runner's end; its report, posted to a
    // runner that is gone, is dropped with it.
    runner.reset();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(reports, 0);
}

QTEST_GUILESS_MAIN(TestBrowserCaptureRunner)
#include "tst_browsercapturerunner.moc"
