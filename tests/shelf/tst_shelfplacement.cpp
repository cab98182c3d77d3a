/*
 * Checks where the shelf window goes: where a remembered frame is put back, where a window of a
 * given size first appears, and how a wanted width or height is held within limits. The
 * ShelfPlacement functions are called with plain rectangles, so no window or real screen is
 * involved. Expected values follow from the edges of the visible area and a minimum size of 620 ×
 * 410.
 */
#include "core/shelf/shelfplacement.h"

#include <QTest>

// Screens in Qt's coordinates: y grows downwards, the top-left of the
// primary screen is (0, 0). A panel takes 30 points at the top.
class TestShelfPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restoredFrame_data()
    {
        QTest::addColumn<QRectF>("stored");
        QTest::addColumn<QList<QRectF>>("screens");
        QTest::addColumn<QRectF>("expected");

        const QRectF left(0, 30, 1920, 1050);
        const QRectF right(1920, 0, 1280, 1024);
        QTest::newRow("inside a screen stays as it is")
            << QRectF(100, 200, 800, 500) << QList{left, right} << QRectF(100, 200, 800, 500);
        QTest::newRow("under the panel moves down into the visible frame")
            << QRectF(100, 0, 800, 500) << QList{left, right} << QRectF(100, 30, 800, 500);
        // The screen ends at 30 + 1050 = 1080, so a frame 500 high can start no lower than 580.
        QTest::newRow("partly off the bottom moves up")
            << QRectF(100, 900, 800, 500) << QList{left} << QRectF(100, 580, 800, 500);
        // The frame spans x 1700 to 2600, with 220 points on the left screen and 680 on the right.
        // The right one is chosen, and its left edge then moves x to 1920.
        QTest::newRow("the screen it overlaps most wins")
            << QRectF(1700, 100, 900, 545) << QList{left, right} << QRectF(1920, 100, 900, 545);
        QTest::newRow("off every screen goes to the first, clamped")
            << QRectF(5000, 5000, 900, 545) << QList{left, right} << QRectF(1020, 535, 900, 545);
        QTest::newRow("smaller than the minimum grows to it")
            << QRectF(100, 100, 300, 200) << QList{left} << QRectF(100, 100, 620, 410);
        QTest::newRow("larger than the screen shrinks to its visible frame")
            << QRectF(-50, -50, 2500, 1400) << QList{left} << QRectF(0, 30, 1920, 1050);
        // The screen has the last word on size: raising to 620 × 410 after the cap would push the
        // window past a screen of 600 × 400.
        QTest::newRow("a screen smaller than the minimum wins over the minimum")
            << QRectF(0, 0, 900, 545) << QList{QRectF(0, 0, 600, 400)} << QRectF(0, 0, 600, 400);
        QTest::newRow("no screens: the frame itself bounds it")
            << QRectF(10, 20, 900, 545) << QList<QRectF>{} << QRectF(10, 20, 900, 545);
    }
    void restoredFrame()
    {
        QFETCH(QRectF, stored);
        QFETCH(QList<QRectF>, screens);
        QFETCH(QRectF, expected);
        QCOMPARE(ShelfPlacement::restoredFrame(stored, screens), expected);
    }

    void defaultPosition_data()
    {
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("expected");

        // Centred at 1090 (of 2000 high, from 40): the window's centre sits a
        // fifth of the visible height (400) above the centre.
        QTest::newRow("a fifth of the visible height above the centre")
            << QRectF(0, 40, 1800, 2000) << QSizeF(900, 545)
            << QPointF(450, 40 + 1000 - 272.5 - 400);
        // 1050 high: the raise would put the top at 30 + 525 - 272.5 - 210 =
        // 72.5, still inside.
        QTest::newRow("laptop screen")
            << QRectF(0, 30, 1920, 1050) << QSizeF(900, 545) << QPointF(510, 72.5);
        // 800 high: the raise would leave the screen; the top edge is kept.
        QTest::newRow("kept inside at the top")
            << QRectF(0, 0, 1280, 800) << QSizeF(900, 545) << QPointF(190, 0);
        // Keeping the bottom edge inside would put the top at 25 + 500 - 545 = -20, so the limit
        // at the top must win over the one at the bottom.
        QTest::newRow("taller than the screen: top edge at the top")
            << QRectF(0, 25, 1280, 500) << QSizeF(900, 545) << QPointF(190, 25);
        QTest::newRow("second screen") << QRectF(1920, 0, 1280, 1024) << QSizeF(620, 410)
                                       << QPointF(1920 + 640 - 310, 512 - 205 - 204.8);
    }
    void defaultPosition()
    {
        QFETCH(QRectF, visible);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, expected);
        const QPointF position = ShelfPlacement::defaultPosition(visible, size);
        QCOMPARE(position.x(), expected.x());
        // A sum such as 512 - 205 - 204.8 is not exact in binary, so y is compared with a small
        // tolerance, and a failure prints the actual value.
        QVERIFY2(qAbs(position.y() - expected.y()) < 1e-9,
                 qPrintable(QString::number(position.y())));
    }

    void followingSize()
    {
        const QRectF visible(0, 0, 1000, 1000);
        // 500 is raised to the minimum, 700 passes unchanged and 900 is held at 860.
        QCOMPARE(ShelfPlacement::followingWidth(500, visible), 620.0);
        QCOMPARE(ShelfPlacement::followingWidth(700, visible), 700.0);
        QCOMPARE(ShelfPlacement::followingWidth(900, visible), 860.0);
        // A height is not passed through as it is: 500 comes back as 576, which is 76 more. 16
        // ends at the minimum and 5000 at the upper limit of 820.
        QCOMPARE(ShelfPlacement::followingHeight(16, visible), 410.0);
        QCOMPARE(ShelfPlacement::followingHeight(500, visible), 576.0);
        QCOMPARE(ShelfPlacement::followingHeight(5000, visible), 820.0);
    }
};

QTEST_GUILESS_MAIN(TestShelfPlacement)
#include "tst_shelfplacement.moc"
