#include "icons/testpictures.h"
#include "ui/icons/qtimagedecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("cannot write %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// An ICO file of PNG pictures, as sites serve them.
QByteArray ico(const QList<QImage> &pictures)
{
    QByteArray header;
    QByteArray data;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(pictures.size());
    quint32 offset = 6 + 16 * quint32(pictures.size());
    for (const QImage &picture : pictures) {
        const QByteArray png = encoded(picture, "png");
        out << quint8(picture.width() % 256) << quint8(picture.height() % 256) << quint8(0)
            << quint8(0) << quint16(1) << quint16(32) << quint32(png.size()) << offset;
        offset += quint32(png.size());
        data += png;
    }
    return header + data;
}

} // namespace

class TestQtImageDecoder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("centre");
        QTest::newRow("png") << encoded(filled(64, 32, Qt::red), "png") << QSize(64, 32)
                             << QColor(Qt::red);
        QTest::newRow("jpeg") << encoded(filled(20, 20, Qt::white), "jpeg") << QSize(20, 20)
                              << QColor(Qt::white);
        QTest::newRow("the largest picture of an icon file")
            << ico({filled(16, 16, Qt::green), filled(48, 48, Qt::blue), filled(32, 32, Qt::red)})
            << QSize(48, 48) << QColor(Qt::blue);
        QTest::newRow("a large picture is drawn at 256")
            << encoded(filled(1024, 512, Qt::red), "png") << QSize(256, 128) << QColor(Qt::red);
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QColor, centre);
        const QImage image = QtImageDecoder().decode(bytes).value<QImage>();
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), centre);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << "<html><body>Not found</body></html>"_ba;
        QTest::newRow("a png past the size bound") << encoded(filled(2048, 16, Qt::red), "png");
        QTest::newRow("a png cut short") << encoded(filled(64, 64, Qt::red), "png").left(60);
        QTest::newRow("an icon file whose every picture is past the bound")
            << ico({filled(1100, 1100, Qt::red)});
    }
    void refuses()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!QtImageDecoder().decode(bytes).isValid());
    }

    // An icon file's directory says 0 (256) for any larger picture: the
    // picture inside, 4000 by 4000, is refused before its 64 MB are decoded.
    void aGiantPictureInsideAnIconFileIsRefusedUnread()
    {
        QByteArray giant;
        {
            QImage picture(4000, 4000, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            giant = encoded(picture, "png");
        }
        QByteArray file;
        QDataStream out(&file, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint16(0) << quint16(1) << quint16(1) << quint8(0) << quint8(0) << quint8(0)
            << quint8(0) << quint16(1) << quint16(32) << quint32(giant.size()) << quint32(22);
        file += giant;

        const qint64 before = TestPictures::memoryKiB("VmRSS:");
        if (!TestPictures::resetPeakMemory())
            QSKIP("this system does not let a process reset its peak memory");
        QVERIFY(!QtImageDecoder().decode(file).isValid());
        const qint64 grown = TestPictures::memoryKiB("VmHWM:") - before;
        QVERIFY2(grown < 32 * 1024, qPrintable(u"grew by %1 KiB"_s.arg(grown)));
    }
};

QTEST_GUILESS_MAIN(TestQtImageDecoder)
#include "tst_qtimagedecoder.moc"
