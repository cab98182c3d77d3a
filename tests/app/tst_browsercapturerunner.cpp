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

QTEST_GUILESS_MAIN(TestBrowserCaptureRunner)
#include "tst_browsercapturerunner.moc"
