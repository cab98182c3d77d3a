/*
 * Runs IconProvider against a local web server, temporary folders and QtImageDecoder. A call to
 * icon() answers at once, with the kind's symbol while a picture is still being looked up, and the
 * updated signal says when to ask again; so the tests ask, wait on a QSignalSpy and ask a second
 * time. The server and the folder of local files live as long as the test object, while init()
 * makes a new provider and cache folder before each test function and data row. Request counts
 * therefore run on across tests and are compared as differences.
 */
#include "core/icons/webiconaddress.h"
#include "core/ports/imagedecoder.h"
#include "icons/iconserver.h"
#include "icons/testpictures.h"
#include "ui/icons/iconprovider.h"
#include "ui/icons/qtimagedecoder.h"
#include "ui/icons/symbolcatalog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using TestPictures::centreOf;
using TestPictures::png;

namespace {

// The logical size asked of icon(). With a scale of 1 the picture is 48 pixels a side, with a
// scale of 2 it is 96.
constexpr double side = 48;

// Replaces the file's contents. It makes no folders, so the parent must exist, and a short write
// counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestIconProvider : public QObject {
    Q_OBJECT

    QtImageDecoder m_decoder;
    // One server process for the whole run. The constructor blocks until the server reports ready
    // or has ended, which is why initTestCase() checks isReady() before a test relies on it.
    IconServer m_server{{u"touch"_s, u"notimage"_s}};
    QTemporaryDir m_files;
    std::unique_ptr<QTemporaryDir> m_cache;
    // Declared last and so destroyed first, while the cache folder, the server and the decoder it
    // was built with still exist.
    std::unique_ptr<IconProvider> m_provider;

    IconProvider &provider() { return *m_provider; }
    // A folder inside the temporary one that is not created here: a test that puts a file there
    // must make it first, and after refresh() it must be gone.
    QString cacheFolder() const { return m_cache->filePath(u"WebIcons"_s); }

    // The icon once the provider announced a better one for the Vantle.
    IconSource::Icon arrivedIcon(const Vantle &vantle)
    {
        // The spy has to exist before icon() is called, or an early signal would be missed. After
        // 20 seconds without one, the first answer is returned and the caller's own checks decide.
        QSignalSpy updated(&provider(), &IconSource::updated);
        const IconSource::Icon first = provider().icon(vantle, side, 1);
        if (!updated.wait(20000))
            return first;
        // QCOMPARE leaves the function with a plain return when it fails, which does not compile
        // in a function that returns an Icon. The lambda gives it a void function to leave.
        [&] {
            QCOMPARE(updated[0][0].toUuid(), vantle.id);
        }();
        return provider().icon(vantle, side, 1);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.isReady()); }

    void init()
    {
        m_cache = std::make_unique<QTemporaryDir>();
        m_provider = std::make_unique<IconProvider>(m_decoder, cacheFolder());
        // Finds a local item by its path as it stands. A target that is no existing path, such as
        // a deleted folder, gives no URL, and the provider has to fall back to the kind.
        provider().setLocator([](const Vantle &vantle) -> std::optional<QUrl> {
            return QFileInfo::exists(vantle.target)
                       ? std::optional(QUrl::fromLocalFile(vantle.target))
                       : std::nullopt;
        });
    }

    // A custom picture is library data, perhaps from another computer: it is
    // decoded on a worker, once for the same bytes, again for new ones.
    void customPicturesAreDecodedOffTheWindowsThread()
    {
        // Notes the thread of each decode and leaves the work to the real decoder. The mutex is
        // needed because decode() runs on worker threads while the test reads the list; the
        // members are mutable because decode() is const. It is declared before the provider that
        // uses it, so it outlives it.
        struct RecordingDecoder : ImageDecoder {
            QVariant decode(const QByteArray &bytes) const override
            {
                const QMutexLocker lock(&mutex);
                threads << QThread::currentThread();
                return QtImageDecoder().decode(bytes);
            }
            mutable QMutex mutex;
            mutable QList<QThread *> threads;
        } decoder;
        IconProvider icons(decoder, cacheFolder());
        Vantle vantle{.target = u"me@example.com"_s,
                      .kind = VantleKind::Email,
                      .customIconData = png(Qt::green)};
        QSignalSpy updated(&icons, &IconSource::updated);
        // Asked twice before the picture is there. Both calls get the symbol, and the decode count
        // at the end shows that they shared one decode.
        QVERIFY(icons.icon(vantle, side, 1).isTemplate);
        QVERIFY(icons.icon(vantle, side, 1).isTemplate);
        QVERIFY(updated.wait(20000));
        QCOMPARE(centreOf(icons.icon(vantle, side, 1).image), QColor(Qt::green));
        // Same Vantle, new bytes: the picture decoded earlier must not be reused just because the
        // id and target are unchanged.
        vantle.customIconData = png(Qt::blue);
        icons.icon(vantle, side, 1);
        QVERIFY(updated.wait(20000));
        QCOMPARE(centreOf(icons.icon(vantle, side, 1).image), QColor(Qt::blue));
        const QMutexLocker lock(&decoder.mutex);
        // One decode for the green bytes and one for the blue, although icon() was called five
        // times.
        QCOMPARE(decoder.threads.size(), 2);
        for (QThread *thread : std::as_const(decoder.threads))
            QVERIFY(thread != QThread::currentThread());
    }

    // What a Vantle shows at once, before anything is looked up.
    void immediateAnswers_data()
    {
        QTest::addColumn<Vantle>("vantle");
        // A name here means that this symbol must be the answer. An empty one means a decoded
        // picture is expected, and the colour column then gives its centre pixel.
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("a custom symbol beats a custom image")
            << Vantle{.target = u"me@example.com"_s,
                      .kind = VantleKind::Email,
                      .customIconData = png(Qt::red),
                      .customSymbolName = u"heart.fill"_s}
            << u"heart.fill"_s << QColor();
        QTest::newRow("a custom image") << Vantle{.target = u"me@example.com"_s,
                                                  .kind = VantleKind::Email,
                                                  .customIconData = png(Qt::green)}
                                        << QString() << QColor(Qt::green);
        // A symbol name the catalogue does not know must not leave the tile blank or stop the
        // search: the custom image is next in line.
        QTest::newRow("an unknown symbol falls through to the image")
            << Vantle{.target = u"me@example.com"_s,
                      .kind = VantleKind::Email,
                      .customIconData = png(Qt::green),
                      .customSymbolName = u"no.such.symbol"_s}
            << QString() << QColor(Qt::green);
        QTest::newRow("custom bytes that are no image fall through to the kind")
            << Vantle{.target = u"me@example.com"_s,
                      .kind = VantleKind::Email,
                      .customIconData = "not a picture"_ba}
            << u"envelope"_s << QColor();
        // The .invalid top-level domain is reserved and never resolves, so no website can supply a
        // picture for this row.
        QTest::newRow("a website not looked up yet shows its kind")
            << Vantle{.target = u"https://example.invalid/"_s, .kind = VantleKind::Web}
            << u"globe"_s << QColor();
    }
    void immediateAnswers()
    {
        QFETCH(Vantle, vantle);
        QFETCH(QString, symbol);
        QFETCH(QColor, colour);
        IconSource::Icon icon = provider().icon(vantle, side, 2);
        if (symbol.isEmpty()) {
            // A custom picture is decoded off the window's thread: the kind's
            // symbol stands in until it is announced.
            QVERIFY(icon.isTemplate);
            QSignalSpy updated(&provider(), &IconSource::updated);
            QVERIFY(updated.wait(20000));
            QCOMPARE(updated[0][0].toUuid(), vantle.id);
            icon = provider().icon(vantle, side, 2);
        }
        QCOMPARE(icon.isTemplate, !symbol.isEmpty());
        if (icon.isTemplate) {
            // Compares whole pictures pixel by pixel, so the symbol must have been drawn at the
            // same size and scale as well.
            QCOMPARE(icon.image, SymbolCatalog::image(symbol, side, 2));
        } else {
            // 48 points at a scale of 2 make 96 pixels, even though the source picture is 64 by
            // 64.
            QCOMPARE(icon.image.size(), QSize(96, 96));
            QCOMPARE(centreOf(icon.image), colour);
        }
    }

    // Local items get the desktop's picture once it has been looked up off
    // the UI thread.
    void localIcons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<VantleKind>("kind");
        QTest::addColumn<QByteArray>("contents");
        // The last two columns are alternative ways to recognise the picture: an invalid colour or
        // an empty theme name switches that check off.
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("themeIcon");
        QTest::newRow("a folder") << u"Projects"_s << VantleKind(VantleKind::Folder) << QByteArray()
                                  << QColor() << u"folder"_s;
        QTest::newRow("a text file") << u"notes.txt"_s << VantleKind(VantleKind::File)
                                     << "some notes"_ba << QColor() << u"text-x-generic"_s;
        // The %1 becomes the path of the temporary folder when the file is written, so Icon names
        // a picture by absolute path instead of a theme icon.
        QTest::newRow("an application with a picture file")
            << u"editor.desktop"_s << VantleKind(VantleKind::App)
            << "[Desktop Entry]\nType=Application\nName=Editor\nIcon=%1/picture.png\n"_ba
            << QColor(Qt::blue) << QString();
        // The action's group comes first and has an Icon key of its own. A reader that took the
        // first Icon line would show the trash; the one under [Desktop Entry] is expected.
        QTest::newRow("an application with a theme icon")
            << u"files.desktop"_s << VantleKind(VantleKind::App)
            << "[Desktop Action x]\nIcon=user-trash\n[Desktop Entry]\nName=Files\nIcon=folder\n"_ba
            << QColor() << u"folder"_s;
    }
    void localIcons()
    {
        QFETCH(QString, name);
        QFETCH(VantleKind, kind);
        QFETCH(QByteArray, contents);
        QFETCH(QColor, colour);
        QFETCH(QString, themeIcon);
        // Written before the icon is asked for, because the application row's desktop file points
        // to it.
        QVERIFY(writeFile(m_files.filePath(u"picture.png"_s), png(Qt::blue)));
        const QString path = m_files.filePath(name);
        if (kind == VantleKind::Folder)
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeFile(
                path, QString::fromUtf8(contents).replace(u"%1"_s, m_files.path()).toUtf8()));

        const Vantle vantle{.target = path, .kind = kind};
        const IconSource::Icon icon = arrivedIcon(vantle);
        QVERIFY(!icon.isTemplate);
        QVERIFY(!icon.image.isNull());
        QCOMPARE(icon.image.size(), QSize(48, 48));
        if (colour.isValid())
            QCOMPARE(centreOf(icon.image), colour);
        // Needs an icon theme that has these names. Without one the lookup gives an empty image,
        // which cannot equal the non-empty one checked above.
        if (!themeIcon.isEmpty())
            QCOMPARE(icon.image, QIcon::fromTheme(themeIcon).pixmap(48, 48).toImage());
    }

    void aMissingLocalItemShowsItsKind()
    {
        const Vantle vantle{.target = m_files.filePath(u"gone"_s), .kind = VantleKind::Folder};
        QSignalSpy updated(&provider(), &IconSource::updated);
        provider().icon(vantle, side, 1);
        // The signal comes even though the lookup found nothing. The second answer is then a
        // settled one, and it is still the kind's symbol.
        QVERIFY(updated.wait(20000));
        const IconSource::Icon icon = provider().icon(vantle, side, 1);
        QVERIFY(icon.isTemplate);
        QCOMPARE(icon.image, SymbolCatalog::image(u"folder"_s, side, 1));
    }

    // Downloaded once, kept in the cache folder under its file key, and
    // shown from there by the next run without asking the site.
    void aWebsiteIconIsDownloadedAndKept()
    {
        const Vantle vantle{.target = m_server.target(u"touch"_s), .kind = VantleKind::Web};
        const IconSource::Icon icon = arrivedIcon(vantle);
        QVERIFY(!icon.isTemplate);
        QCOMPARE(centreOf(icon.image), QColor(Qt::red));

        // Saving to disk may still be going on when the picture is announced, so the file is
        // looked for only once the disk cache is idle.
        provider().diskCache().waitForIdle();
        const QString file =
            QDir(cacheFolder())
                .filePath(WebIconAddress::fileKey(vantle.normalizedTarget()) + u".icon"_s);
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));

        const qsizetype asked = m_server.requests(u"touch"_s, u"/apple-touch-icon.png"_s);
        // A new provider on the same folder stands for the next run: it has no pictures in memory,
        // so red without a further request must come from the file.
        m_provider = std::make_unique<IconProvider>(m_decoder, cacheFolder());
        QCOMPARE(centreOf(arrivedIcon(vantle).image), QColor(Qt::red));
        QCOMPARE(m_server.requests(u"touch"_s, u"/apple-touch-icon.png"_s), asked);
    }

    void aFileInTheCacheFolderIsUsedWithoutTheSite()
    {
        const Vantle vantle{.target = u"https://example.invalid/"_s, .kind = VantleKind::Web};
        QVERIFY(QDir().mkpath(cacheFolder()));
        // Asks the cache itself for the path, so the file lies where the provider will look. It
        // must be there before the first icon() call, and as the host cannot resolve, magenta can
        // have no other source.
        QVERIFY(writeFile(provider().diskCache().filePath(vantle.normalizedTarget()),
                          png(Qt::magenta)));
        QCOMPARE(centreOf(arrivedIcon(vantle).image), QColor(Qt::magenta));
    }

    void twoTilesOfOneSiteShareOneDownload()
    {
        const QString target = m_server.target(u"touch"_s) + u"&two"_s;
        const Vantle first{.target = target, .kind = VantleKind::Web};
        const Vantle second{.target = target, .kind = VantleKind::Web};
        const qsizetype asked = m_server.requests(u"touch"_s, u"/apple-touch-icon.png"_s);
        QSignalSpy updated(&provider(), &IconSource::updated);
        provider().icon(first, side, 1);
        // No events are processed between the two calls, so the second comes before the first
        // download can be reported. Both tiles are told, hence two signals but one request.
        provider().icon(second, side, 1);
        QTRY_COMPARE_WITH_TIMEOUT(updated.size(), 2, 20000);
        QCOMPARE(m_server.requests(u"touch"_s, u"/apple-touch-icon.png"_s), asked + 1);
        QVERIFY(!provider().icon(second, side, 1).isTemplate);
    }

    // A site without an icon is not asked again at each redraw, but once its
    // time has come; the tiles that asked are then told to ask again.
    void aFailedSiteIsAskedAgainLater()
    {
        IconProvider::Options options;
        // Short enough for the test to sit through the pause before the site may be asked again.
        options.retryAfter = std::chrono::milliseconds(200);
        m_provider = std::make_unique<IconProvider>(m_decoder, cacheFolder(), options);
        const Vantle vantle{.target = m_server.target(u"notimage"_s), .kind = VantleKind::Web};
        const QString key = vantle.normalizedTarget();
        QSignalSpy failed(&provider().fetcher(), &WebIconFetcher::failed);
        QSignalSpy updated(&provider(), &IconSource::updated);
        provider().icon(vantle, side, 1);
        QVERIFY(failed.wait(20000));

        // Drawn again at once: nothing is looked up.
        QVERIFY(provider().icon(vantle, side, 1).isTemplate);
        // Lets a disk lookup that the redraw might have started finish and report back; only then
        // does an idle fetcher show that nothing was begun.
        provider().diskCache().waitForIdle();
        QCoreApplication::processEvents();
        QVERIFY(!provider().fetcher().isPending(key));

        QVERIFY(updated.wait(20000));
        QCOMPARE(updated.last()[0].toUuid(), vantle.id);
        // Counted after the tile has been told to ask again, so the one extra request belongs to
        // the icon() call below.
        const qsizetype asked = m_server.requests(u"notimage"_s, u"/favicon.ico"_s);
        provider().icon(vantle, side, 1);
        QVERIFY(failed.wait(20000));
        QCOMPARE(m_server.requests(u"notimage"_s, u"/favicon.ico"_s), asked + 1);
    }

    void refreshEmptiesTheCaches()
    {
        const Vantle vantle{.target = m_server.target(u"touch"_s), .kind = VantleKind::Web};
        // Fills the cache folder first, so that its absence after refresh() means something.
        QVERIFY(!arrivedIcon(vantle).isTemplate);
        provider().diskCache().waitForIdle();
        QVERIFY(QFileInfo::exists(cacheFolder()));

        QSignalSpy allChanged(&provider(), &IconSource::allChanged);
        provider().refresh();
        // Checked without waiting: the signal has to be sent before refresh() returns, while the
        // folder may be removed later, in the background.
        QCOMPARE(allChanged.size(), 1);
        provider().diskCache().waitForIdle();
        QVERIFY(!QFileInfo::exists(cacheFolder()));
        // Asked again, it is downloaded again.
        QVERIFY(!arrivedIcon(vantle).isTemplate);
    }
};

// The tests use QIcon and QPixmap, which need a GUI application object, so the guiless main would
// not do.
QTEST_MAIN(TestIconProvider)
#include "tst_iconprovider.moc"
