/*
 * Checks which icon the tray item hands out in two surroundings. With no status notifier watcher
 * on the session bus it must be a drawn picture in the desktop's text colour; with one it must be
 * a themed icon known by its name. The test plays the watcher itself by taking its bus name for
 * the length of a row. Both tests set the program's own appearance first, to show that it does not
 * leak into the tray.
 */
#include "ui/shelf/appearance.h"
#include "ui/tray/trayicon.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QIcon>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The mean lightness of the icon's visible pixels.
double inkLightness(const QIcon &icon)
{
    const QImage image = icon.pixmap(QSize(22, 22)).toImage();
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The faint pixels of smoothed edges are left out, so they cannot shift the mean.
            if (pixel.alphaF() > 0.5) {
                sum += pixel.lightnessF();
                ++count;
            }
        }
    }
    // Lightness runs from 0 to 1, so -1 marks an icon with no visible pixels and cannot be taken
    // for black.
    return count ? sum / count : -1;
}

} // namespace

// The data tables carry these enums through QVariant-like storage, which needs them known as
// metatypes.
Q_DECLARE_METATYPE(AppearanceChoice)
Q_DECLARE_METATYPE(MenuIconChoice)

// The tray icon is on the panel, in the panel's colours: never in the look
// the program chose for its own windows.
class TestTrayIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The desktop's palette of this test is a light one.
        QVERIFY(!Appearance::isDark());
        // The desktop's theme, as GNOME's platform theme names it.
        QIcon::setThemeSearchPaths({u"/usr/share/icons"_s});
        // The names expected below come from this theme, so it must be installed under the search
        // path. A failure in initTestCase() keeps the test functions from running.
        QIcon::setThemeName(u"Adwaita"_s);
        QVERIFY(QIcon::hasThemeIcon(u"starred-symbolic"_s));
    }

    void xembedTrayGetsTheDesktopsTextColour_data()
    {
        QTest::addColumn<AppearanceChoice>("choice");
        QTest::newRow("program dark on a light desktop") << AppearanceChoice::Dark;
        QTest::newRow("program light") << AppearanceChoice::Light;
    }
    void xembedTrayGetsTheDesktopsTextColour()
    {
        QFETCH(AppearanceChoice, choice);
        Appearance::apply(choice);
        // A failing check returns from the function early; the guard puts the appearance back on
        // that path too, before the next row.
        const auto restore = qScopeGuard([] { Appearance::apply(AppearanceChoice::System); });
        TrayIcon tray;
        tray.update(true, MenuIconChoice::Star, true);
        const QIcon icon = tray.icon()->icon();
        QVERIFY(icon.name().isEmpty()); // a picture: no host on this bus draws by name
        const double ink = inkLightness(icon);
        // Both rows expect dark ink, as the desktop is light whatever the program chose. The lower
        // limit rejects the -1 of an empty icon.
        QVERIFY2(ink >= 0 && ink < 0.4, qPrintable(QString::number(ink)));
    }

    void statusNotifierHostGetsASymbolicIcon_data()
    {
        QTest::addColumn<MenuIconChoice>("choice");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QString>("name");
        QTest::newRow("star") << MenuIconChoice::Star << false << u"non-starred-symbolic"_s;
        // The star is the choice tried both ways, as its name changes with the filled flag.
        QTest::newRow("filled star") << MenuIconChoice::Star << true << u"starred-symbolic"_s;
        QTest::newRow("link") << MenuIconChoice::Link << false << u"insert-link-symbolic"_s;
        QTest::newRow("bookmark") << MenuIconChoice::Bookmark << true
                                  << u"user-bookmarks-symbolic"_s;
        QTest::newRow("dot") << MenuIconChoice::Dot << false << u"media-record-symbolic"_s;
    }
    void statusNotifierHostGetsASymbolicIcon()
    {
        QFETCH(MenuIconChoice, choice);
        QFETCH(bool, filled);
        QFETCH(QString, name);
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        // The name is taken before the tray icon is made, so a watcher is there from the start.
        // Registering fails if another process owns the name, so the test needs a bus without a
        // real watcher.
        QVERIFY(bus.registerService(u"org.kde.StatusNotifierWatcher"_s));
        // Locals go in reverse order: the tray icon first, then the appearance is restored, and
        // the bus name is given up last.
        const auto release =
            qScopeGuard([&] { bus.unregisterService(u"org.kde.StatusNotifierWatcher"_s); });
        Appearance::apply(AppearanceChoice::Dark);
        const auto restore = qScopeGuard([] { Appearance::apply(AppearanceChoice::System); });
        TrayIcon tray;
        tray.update(true, choice, filled);
        QCOMPARE(tray.icon()->icon().name(), name);
    }
};

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
