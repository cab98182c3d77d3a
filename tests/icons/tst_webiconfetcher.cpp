/*
 * Runs WebIconFetcher against an IconServer whose sites answer well, badly, slowly or with too
 * much. fetch() takes a key and a target, tries the site's icon addresses in turn and ends in one
 * of two signals, `fetched` with the key and the decoded picture or `failed` with the key. Until
 * then the key is pending and a second fetch() of it is turned down. The tests follow the signals
 * with spies and read the server's log to see what was really asked. All of them share one decoder
 * and one server, so requests add up from test to test.
 */
#include "core/icons/webiconfetcher.h"
#include "icons/iconserver.h"
#include "icons/testpictures.h"
#include "ui/icons/qtimagedecoder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using TestPictures::memoryKiB;
using TestPictures::resetPeakMemory;

namespace {

// A value that holds no image gives a null picture and an invalid colour, which no expected colour
// equals.
QColor centreOf(const QVariant &image)
{
    const QImage picture = image.value<QImage>();
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

} // namespace

class TestWebIconFetcher : public QObject {
    Q_OBJECT

    QtImageDecoder m_decoder;
    // One server plays all these sites; its log names the site first and then the path.
    IconServer m_server{{u"touch"_s, u"favicon"_s, u"slow"_s, u"huge"_s, u"giant"_s,
                         u"fileredirect"_s, u"webredirect"_s, u"notimage"_s, u"svg"_s}};

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.isReady()); }

    // What a site answers, and which of its icons is taken.
    void firstImageWins_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("the touch icon wins; the favicon is never asked")
            << u"touch"_s << QColor(Qt::red) << QStringList{u"/apple-touch-icon.png"_s};
        QTest::newRow("no touch icon: the favicon's largest picture")
            << u"favicon"_s << QColor(Qt::blue)
            << QStringList{u"/apple-touch-icon.png"_s, u"/favicon.ico"_s};
        QTest::newRow("a redirect to another web address is followed")
            << u"webredirect"_s << QColor(Qt::red)
            << QStringList{u"/apple-touch-icon.png"_s, u"/moved.png"_s};
    }
    void firstImageWins()
    {
        QFETCH(QString, site);
        QFETCH(QColor, colour);
        QFETCH(QStringList, asked);
        WebIconFetcher fetcher(m_decoder);
        QSignalSpy fetched(&fetcher, &WebIconFetcher::fetched);
        QVERIFY(fetcher.fetch(site, m_server.target(site)));
        QVERIFY(fetcher.isPending(site));
        QVERIFY(fetched.wait(20000));
        QCOMPARE(fetched[0][0].toString(), site);
        QCOMPARE(centreOf(fetched[0][2]), colour);
        QVERIFY(!fetcher.isPending(site));
        // Collects what was asked of this site since the server started, not since this fetch. It
        // works because each row has a site of its own and no earlier test asked it; a test that
        // fetches one of these sites must come later or count the difference.
        QStringList requested;
        for (const QString &line : m_server.log()) {
            const QStringList parts = line.split(u' ');
            if (parts[0] == site) {
                requested.append(parts[1]);
                // Whatever follows the path is joined again, as it may hold spaces itself, and
                // must match on redirected requests too.
                QCOMPARE(parts.mid(2).join(u' '), u"Dodazev/1.0"_s);
            }
        }
        QCOMPARE(requested, asked);
    }

    // Sites that must not give an icon, nor make the program read a file,
    // hold its memory or wait past the bound.
    void refused_data()
    {
        QTest::addColumn<QString>("site");
        QTest::newRow("bodies past 1 MiB") << u"huge"_s;
        // At four bytes a pixel that would be 3.6 GB, so the claim must be turned down before
        // memory is taken for it.
        QTest::newRow("a picture claiming 30000 by 30000") << u"giant"_s;
        QTest::newRow("a redirect to a file is not followed") << u"fileredirect"_s;
        QTest::newRow("answers that are not pictures") << u"notimage"_s;
        QTest::newRow("a drawing served as a PNG and an ICO") << u"svg"_s;
    }
    void refused()
    {
        QFETCH(QString, site);
        // The peak is reset after this reading, so the difference taken below is what this fetch
        // added at its highest point, even if it was freed again.
        const qint64 before = memoryKiB("VmRSS:");
        if (!resetPeakMemory())
            QSKIP("this system does not let a process reset its peak memory");
        WebIconFetcher fetcher(m_decoder);
        QSignalSpy fetched(&fetcher, &WebIconFetcher::fetched);
        QSignalSpy failed(&fetcher, &WebIconFetcher::failed);
        QVERIFY(fetcher.fetch(site, m_server.target(site)));
        // `failed` comes once for the key, when no address of the site is left to try.
        QVERIFY(failed.wait(20000));
        QCOMPARE(failed[0][0].toString(), site);
        QCOMPARE(fetched.size(), 0);
        QVERIFY(!fetcher.isPending(site));
        // Never more than a few bodies' worth: the huge site sends 66 MB.
        const qint64 grown = memoryKiB("VmHWM:") - before;
        qInfo("resident memory grew by at most %lld KiB", grown);
        // 32 MiB is less than half of what the huge site sends, so keeping its bodies whole would
        // go past it.
        QVERIFY2(grown < 32 * 1024, qPrintable(u"grew by %1 KiB"_s.arg(grown)));
    }

    // The touch icon trickles in a byte every half second: it is given up
    // after five seconds and the favicon taken, while the event loop runs on.
    void aSlowSiteTimesOut()
    {
        WebIconFetcher fetcher(m_decoder);
        QSignalSpy fetched(&fetcher, &WebIconFetcher::fetched);
        QElapsedTimer clock;
        qint64 longestGap = 0;
        qint64 last = 0;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            // A timer due every 10 ms shows when the event loop is held up: the time between two
            // ticks is then much longer. The longest gap is only reported, since it depends on the
            // machine; the test asks just that the timer ticked.
            longestGap = std::max(longestGap, clock.elapsed() - last);
            last = clock.elapsed();
            ++ticks;
        });
        ticker.start(10);
        clock.start();
        QVERIFY(fetcher.fetch(u"slow"_s, m_server.target(u"slow"_s)));
        // The loop runs inside this wait, so the ticks happen here.
        QVERIFY(fetched.wait(30000));
        qInfo("the favicon arrived after %lld ms; longest pause of the event loop %lld ms",
              clock.elapsed(), longestGap);
        QCOMPARE(centreOf(fetched[0][2]), QColor(Qt::blue));
        QVERIFY(ticks > 0);
        QCOMPARE(m_server.requests(u"slow"_s, u"/favicon.ico"_s), 1);
    }

    void oneDownloadAKeyAtATime()
    {
        WebIconFetcher fetcher(m_decoder);
        QSignalSpy fetched(&fetcher, &WebIconFetcher::fetched);
        // The touch site was already asked by an earlier test, so only the increase is compared.
        const qsizetype before = m_server.requests(u"touch"_s, u"/apple-touch-icon.png"_s);
        QVERIFY(fetcher.fetch(u"key"_s, m_server.target(u"touch"_s)));
        QVERIFY(!fetcher.fetch(u"key"_s, m_server.target(u"touch"_s)));
        QVERIFY(fetched.wait(20000));
        QCOMPARE(m_server.requests(u"touch"_s, u"/apple-touch-icon.png"_s), before + 1);
        // Done: the key may be fetched again.
        QVERIFY(fetcher.fetch(u"key"_s, m_server.target(u"touch"_s)));
    }

    void aTargetWithoutAnAddressIsNotTriedAgain()
    {
        WebIconFetcher fetcher(m_decoder);
        // fetch() returns false both for a key already pending and for a target with no address to
        // ask. In the second case the key is marked pending as well, which keeps callers from
        // asking again until reset().
        QVERIFY(!fetcher.fetch(u"mailto"_s, u"mailto:someone@example.com"_s));
        QVERIFY(fetcher.isPending(u"mailto"_s));
        fetcher.reset();
        QVERIFY(!fetcher.isPending(u"mailto"_s));
    }

    // A reset while a download runs: its answer is dropped, and the new
    // download of the same key is the one that counts.
    void aResetDropsTheDownloadUnderWay()
    {
        WebIconFetcher fetcher(m_decoder);
        QSignalSpy fetched(&fetcher, &WebIconFetcher::fetched);
        QSignalSpy failed(&fetcher, &WebIconFetcher::failed);
        // The network manager is a child of the fetcher. Its finished signal tells when the
        // dropped answer has come in, which the fetcher itself does not announce.
        auto *network = fetcher.findChild<QNetworkAccessManager *>();
        QVERIFY(network);
        QSignalSpy answered(network, &QNetworkAccessManager::finished);

        QVERIFY(fetcher.fetch(u"key"_s, m_server.target(u"touch"_s)));
        fetcher.reset();
        QVERIFY(!fetcher.isPending(u"key"_s));
        QVERIFY(answered.wait(20000));
        // The late answer has been decoded and handed back by now.
        fetcher.waitForDecodes();
        QCoreApplication::processEvents();
        QCOMPARE(fetched.size(), 0);
        QCOMPARE(failed.size(), 0);

        // The same key again, to show that the reset left it free and that the dropped answer does
        // not stand in for the new one.
        QVERIFY(fetcher.fetch(u"key"_s, m_server.target(u"touch"_s)));
        QVERIFY(fetched.wait(20000));
        QCOMPARE(fetched.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWebIconFetcher)
#include "tst_webiconfetcher.moc"
