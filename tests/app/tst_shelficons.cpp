/*
 * Starts the real program against a library of three websites and looks for their icons in
 * screenshots. A local IconServer supplies a red picture, and redTiles estimates from the red
 * pixels how many icons are visible. The two tests form a sequence: the first downloads the icons
 * and leaves them in the cache folder, the second removes the server and starts the program again
 * on the same folders. Each start waits for the program's D-Bus name to appear and each stop waits
 * for it to vanish, so the runs do not overlap. A display and a session bus are required.
 */
#include "icons/iconserver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The program as a user starts it, with websites whose icons a server on
// 127.0.0.1 serves: the shelf shows them once downloaded, and from the cache
// folder at the next start, when the server is gone.
class TestShelfIcons : public QObject {
    Q_OBJECT

    static constexpr int sites = 3;

    // Holds the data, configuration and cache of both runs. It is declared before m_app and so
    // destroyed after it, which keeps the folder in place until the process object is gone.
    QTemporaryDir m_dir;
    // Created in initTestCase and null from the second test on.
    std::unique_ptr<IconServer> m_server;
    QProcess m_app;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Needs a running server, because the targets written into the library come from it.
    void writeLibrary()
    {
        QByteArray items;
        for (int i = 0; i < sites; ++i) {
            if (i > 0)
                items += ",";
            // The first arg() fills every %1 with the index: for 2 the entry becomes "Site 2",
            // with "&site=2" and manualOrder 2. The target goes in last, so a percent sign within
            // it is not taken for a placeholder. The index is the last digit of the id, which
            // keeps its length for up to ten sites.
            items += QStringLiteral(R"({"id": "A1B2C3D4-0000-4000-8000-00000000000%1",
                "name": "Site %1", "target": "%2&site=%1", "kind": "web", "tags": [],
                "notes": "", "createdAt": "2026-01-01T10:00:00Z",
                "modifiedAt": "2026-01-01T10:00:00Z", "openCount": 0, "perMacTargets": {},
                "openFolderInTerminal": false, "manualOrder": %1})")
                         .arg(i)
                         .arg(m_server->target(u"touch"_s))
                         .toUtf8();
        }
        const QString file = path(u"data/Morvane/Dodazev/Dodazev.json"_s);
        QDir().mkpath(QFileInfo(file).path());
        QFile library(file);
        QVERIFY(library.open(QIODevice::WriteOnly));
        library.write(R"({"version": 1, "savedAt": "2026-01-01T10:00:00Z", "items": [)" + items +
                      R"(], "deleted": []})");
    }

    void start()
    {
        // Unlike a bare environment, this keeps the display and the session bus of the test; the
        // folders alone are redirected.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, path(u"home"_s));
        env.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(DODAZEV_BINARY), {});
        QVERIFY(m_app.waitForStarted());
        // The registered name shows that the program is ready to take the call below; a started
        // process alone does not.
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     u"com.morvane.Dodazev"_s),
                                 15000);
        QDBusMessage activate =
            QDBusMessage::createMethodCall(u"com.morvane.Dodazev"_s, u"/com/morvane/Dodazev"_s,
                                           u"org.freedesktop.Application"_s, u"Activate"_s);
        // Activate takes a dictionary of platform data, which may be empty but must be present for
        // the signature to match.
        activate << QVariantMap();
        QCOMPARE(QDBusConnection::sessionBus().call(activate).type(), QDBusMessage::ReplyMessage);
    }

    void stop()
    {
        m_app.terminate();
        QVERIFY(m_app.waitForFinished(15000));
        // Without this wait the next start() could see the old registration and send its call to a
        // program that is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     u"com.morvane.Dodazev"_s),
                                 15000);
    }

    // Tiles showing the served picture: pure red squares on the screen.
    static int redTiles(const QString &saveAs)
    {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        int red = 0;
        // Looks at every second pixel in both directions, a quarter of the screen. Three squares
        // of 24 pixels give 3 × 144 = 432 samples, hence 3. Larger icons give a higher number,
        // which is why callers compare with >=.
        for (int y = 0; y < screen.height(); y += 2) {
            for (int x = 0; x < screen.width(); x += 2)
                red += screen.pixel(x, y) == qRgb(255, 0, 0);
        }
        if (!saveAs.isEmpty())
            screen.save(saveAs);
        // A tile's icon is at least 24 points square: 144 samples of every other pixel.
        return red / 144;
    }

    // Empty unless DODAZEV_SCREENSHOTS names a folder, and redTiles then saves nothing.
    QString shot(const QString &name) const
    {
        const QByteArray folder = qgetenv("DODAZEV_SCREENSHOTS");
        return folder.isEmpty() ? QString() : QDir(QString::fromLocal8Bit(folder)).filePath(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run under tests/run-with-xvfb");
        m_server = std::make_unique<IconServer>(QStringList{u"touch"_s});
        QVERIFY(m_server->isReady());
        writeLibrary();
    }

    void cleanupTestCase()
    {
        // A failed check leaves a test before its stop(), so the program may still be running
        // here.
        m_app.terminate();
        m_app.waitForFinished(5000);
    }

    void downloadedIconsAreShown()
    {
        start();
        QTRY_VERIFY_WITH_TIMEOUT(redTiles({}) >= sites, 30000);
        // Called for the picture alone, once the icons are visible; the polling above saves none.
        redTiles(shot(u"icons-downloaded.png"_s));
        QCOMPARE(m_server->requests(u"touch"_s, u"/apple-touch-icon.png"_s), sites);
        stop();
        // Counted after stop(), when the program has exited and writes no more files.
        const QStringList files = QDir(path(u"cache/com.morvane.Dodazev/WebIcons"_s))
                                      .entryList({u"*.icon"_s}, QDir::Files);
        QCOMPARE(files.size(), sites);
    }

    void theNextStartShowsThemFromTheCache()
    {
        // With the server gone the icons can come from the cache alone. This relies on the test
        // above having run first, as Qt Test runs the slots in the order of their declaration.
        m_server.reset();
        start();
        QTRY_VERIFY_WITH_TIMEOUT(redTiles({}) >= sites, 30000);
        redTiles(shot(u"icons-from-cache.png"_s));
        stop();
    }
};

// Grabbing the screen needs a GUI application, so the guiless variant would not do.
QTEST_MAIN(TestShelfIcons)
#include "tst_shelficons.moc"
