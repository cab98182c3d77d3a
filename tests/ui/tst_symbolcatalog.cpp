/*
 * Checks the pictures the symbol catalogue and the tray icon draw from symbol names. The tests
 * read rendered pixels: inkBounds() turns an image into the rectangle of its visible pixels, which
 * tells an empty drawing from a real one and measures the size and place of the tray icon. Names
 * outside the catalogue must come back empty, and a tinted template must keep its alpha while its
 * colour is replaced.
 */
#include "core/model/sidebarentry.h"
#include "core/model/vantlekind.h"
#include "ui/icons/symbolcatalog.h"
#include "ui/tray/menubaricon.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The smallest rectangle holding every pixel that is not transparent.
QRect inkBounds(const QImage &image)
{
    // A default QRect is null, and uniting a null rectangle with another gives the other, so the
    // first visible pixel sets the bounds. A fully transparent image leaves them empty, which
    // callers test with isEmpty().
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

class TestSymbolCatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySymbolTheProgramUsesIsDrawn()
    {
        QStringList used = SymbolCatalog::pickerSymbols();
        // Pins the size of the picker's list, so adding or dropping a symbol there means changing
        // this number too.
        QCOMPARE(used.size(), 48);
        for (const VantleKind kind : VantleKind::allCases())
            used << kind.symbol();
        for (const bool list : {false, true}) {
            for (const SidebarEntry &entry : SidebarEntry::viewEntries(list))
                used << *entry.symbol;
        }
        for (const SidebarEntry &entry : SidebarEntry::typeEntries())
            used << *entry.symbol;
        used << u"xmark"_s << u"sidebar.left"_s << u"pin"_s << u"pin.fill"_s << u"plus"_s
             << u"questionmark.circle"_s << u"ellipsis"_s << u"link"_s << u"bookmark"_s
             << u"bookmark.fill"_s << u"star"_s << u"star.fill"_s << u"circle.fill"_s;
        for (const QString &symbol : std::as_const(used)) {
            QVERIFY2(SymbolCatalog::iconName(symbol).endsWith(u"-symbolic"_s), qPrintable(symbol));
            const QImage image = SymbolCatalog::image(symbol, 16);
            // The null test comes first, so the scan for ink runs only on a real image.
            QVERIFY2(!image.isNull() && !inkBounds(image).isEmpty(), qPrintable(symbol));
            QCOMPARE(image.size(), QSize(16, 16));
        }
    }

    // The help button's question mark is in a ring: the theme's diamond
    // reads as the box of a missing character.
    void helpIsAQuestionMarkInARing()
    {
        // The centre is (32, 32). The pixel (52, 12) lies 20 right and 20 up, about 28 from the
        // centre, so a ring near the edge covers it; a diamond with its points at the edges would
        // end where the two offsets add up to 32, and here they add up to 40.
        const QImage image = SymbolCatalog::image(u"questionmark.circle"_s, 64);
        // On the ring at 45°, outside where a diamond's edge would be.
        QVERIFY(qAlpha(image.pixel(52, 12)) > 128);
        // The ring's inside, between it and the question mark, is clear.
        QCOMPARE(qAlpha(image.pixel(12, 32)), 0);
        QVERIFY(qAlpha(image.pixel(1, 32)) > 128);
    }

    void unknownNamesDrawNothing()
    {
        QVERIFY(SymbolCatalog::iconName(u"no.such.symbol"_s).isEmpty());
        QVERIFY(SymbolCatalog::image(u"no.such.symbol"_s, 16).isNull());
        QVERIFY(!MenuBarIcon::image(u"no.such.symbol"_s, false));
    }

    void templatesTakeTheirTint()
    {
        const QImage image = SymbolCatalog::tinted(SymbolCatalog::image(u"folder"_s, 32), Qt::red);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Clear pixels carry no colour to compare.
                if (qAlpha(pixel) == 0)
                    continue;
                ++inked;
                QCOMPARE(qRed(pixel), qAlpha(pixel)); // pure red, premultiplied
                QCOMPARE(qGreen(pixel), 0);
                QCOMPARE(qBlue(pixel), 0);
            }
        }
        // Without a minimum of inked pixels, a blank image would pass the loop with nothing
        // compared.
        QVERIFY(inked > 50);
    }

    void trayIconBoxes_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("dot");
        QTest::addColumn<double>("ratio");
        // The box is in pixels, not points: 7 points at a ratio of 2 make 14.
        QTest::addColumn<int>("box");
        QTest::newRow("dot in 7 points") << u"circle.fill"_s << true << 1.0 << 7;
        QTest::newRow("star in 16 points") << u"star.fill"_s << false << 1.0 << 16;
        QTest::newRow("link in 16 points") << u"link"_s << false << 1.0 << 16;
        QTest::newRow("dot at twice the density") << u"circle.fill"_s << true << 2.0 << 14;
    }
    void trayIconBoxes()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, dot);
        QFETCH(double, ratio);
        QFETCH(int, box);
        const std::optional<QImage> image = MenuBarIcon::image(symbol, dot, ratio);
        QVERIFY(image);
        // The canvas is 18 points square: 36 pixels at a ratio of 2, which the image's own device
        // pixel ratio must bring back to 18.
        QCOMPARE(image->size(), QSize(int(18 * ratio), int(18 * ratio)));
        QCOMPARE(image->deviceIndependentSize(), QSizeF(18, 18));
        const QRect ink = inkBounds(*image);
        QVERIFY2(ink.width() <= box && ink.height() <= box,
                 qPrintable(u"%1×%2"_s.arg(ink.width()).arg(ink.height())));
        // Filling most of its box, centred on the canvas.
        QVERIFY(std::max(ink.width(), ink.height()) >= box * 3 / 4);
        // QRectF keeps the half pixels that the integer QRect::center() would round away. The
        // tolerance is 1.5 points, so 3 pixels at a ratio of 2.
        const QPointF centre = QRectF(ink).center();
        QVERIFY(std::abs(centre.x() - 9 * ratio) <= 1.5 * ratio);
        QVERIFY(std::abs(centre.y() - 9 * ratio) <= 1.5 * ratio);
    }
};

QTEST_MAIN(TestSymbolCatalog)
#include "tst_symbolcatalog.moc"
