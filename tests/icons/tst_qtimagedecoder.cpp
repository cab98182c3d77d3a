/*
 * Checks QtImageDecoder against pictures made in memory: which bytes become an image, at what
 * size, and which are refused. The helpers in the unnamed namespace write the PNG, GIF, ICO and
 * SVG bytes, so no picture files are needed. A decoded picture comes back as a QVariant holding a
 * QImage and a refusal as an invalid QVariant, and the tests tell the two apart that way. Other
 * tests bound the time and the memory a decode may take. The last test switches decoding off for
 * the whole process, so the order of the slots matters.
 */
#include "icons/testpictures.h"
#include "ui/icons/qtimagedecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The buffer writes straight into `bytes` and has to be open before the writer uses it. A failed
// write ends the program: a refusal test fed with half a picture could otherwise pass for the
// wrong reason.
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

// A GIF of one colour (Qt writes none): each pixel its own code after a clear
// code, so the codes stay three bits wide.
QByteArray gif(int side, QColor colour)
{
    QByteArray out("GIF89a");
    const auto le16 = [&](int value) {
        out.append(char(value & 0xFF)).append(char(value >> 8));
    };
    le16(side);
    le16(side);
    out.append(char(0x81)).append('\0').append('\0'); // four colours
    for (int i = 0; i < 4; ++i) {
        const QColor c = i == 1 ? colour : QColor(Qt::black);
        out.append(char(c.red())).append(char(c.green())).append(char(c.blue()));
    }
    out.append(',');
    le16(0);
    le16(0);
    le16(side);
    le16(side);
    out.append('\0').append(char(2));
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](quint32 code) {
        // Codes are packed from the lowest bit up. After 4, 1, 4 the bits hold 4 + (1 << 3) + (4
        // << 6) = 268 in nine bits: the byte 0x0C goes out and one bit stays for the next code.
        bits |= code << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data.append(char(bits & 0xFF));
    };
    for (int i = 0; i < side * side; ++i) {
        // A reader adds no table entry for the first code after a clear, so its table never grows
        // and the width never rises to four bits.
        put(4);
        put(1);
    }
    put(5);
    if (count > 0)
        data.append(char(bits & 0xFF));
    // GIF data travels in blocks of at most 255 bytes, each behind its length. A side of 24 gives
    // 1153 codes, 3459 bits or 433 bytes: blocks of 255 and 178, closed by the zero length below.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size())).append(block);
    }
    return out.append('\0').append(';');
}

// An SVG picture of one path of `dashes` dashed segments.
QByteArray svgWithDashes(int dashes)
{
    QByteArray path = "M0 0";
    // Segments end inside the 64 by 64 square: i = 10 goes to 10 6. The dash pattern repeats every
    // 0.02 units, so a segment seven units long already makes about 350 dashes: short text, much
    // drawing.
    for (int i = 0; i < dashes; ++i)
        path += " L" + QByteArray::number(i % 64) + ' ' + QByteArray::number((i * 7) % 64);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><path d='" + path +
           "' stroke='black' stroke-dasharray='0.01 0.01'/></svg>";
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
    // Offsets count from the start of the file, past 6 bytes of header and 16 for each entry: with
    // three pictures the first PNG begins at 54.
    quint32 offset = 6 + 16 * quint32(pictures.size());
    for (const QImage &picture : pictures) {
        const QByteArray png = encoded(picture, "png");
        // A side has one byte here, so 256 is written as 0; the true size stands only in the PNG.
        out << quint8(picture.width() % 256) << quint8(picture.height() % 256) << quint8(0)
            << quint8(0) << quint16(1) << quint16(32) << quint32(png.size()) << offset;
        offset += quint32(png.size());
        data += png;
    }
    return header + data;
}

} // namespace

// Qt Test calls the slots in the order they are declared, and a test once for each row of the
// `_data` slot of its name.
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
        QTest::newRow("gif") << gif(24, Qt::blue) << QSize(24, 24) << QColor(Qt::blue);
        QTest::newRow("bmp") << encoded(filled(8, 12, Qt::green), "bmp") << QSize(8, 12)
                             << QColor(Qt::green);
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QColor, centre);
        const QImage image = QtImageDecoder().decode(bytes).value<QImage>();
        // A refusal would give a null image, so this comparison fails and returns before a pixel
        // is read.
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), centre);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << "<html><body>Not found</body></html>"_ba;
        // Only 16 high: one side past the bound is enough.
        QTest::newRow("a png past the size bound") << encoded(filled(2048, 16, Qt::red), "png");
        // Sixty bytes still hold the signature (8) and the header chunk (25), so the size can be
        // read and it is the picture data that is cut.
        QTest::newRow("a png cut short") << encoded(filled(64, 64, Qt::red), "png").left(60);
        // The directory gives 1100 % 256 = 76 for each side, so the refusal has to rest on the
        // size inside the PNG.
        QTest::newRow("an icon file whose every picture is past the bound")
            << ico({filled(1100, 1100, Qt::red)});
        // Vector pictures are refused whatever they are called or served as:
        // one path of many dashes took seconds and gigabytes to draw.
        QTest::newRow("svg") << svgWithDashes(50);
        QTest::newRow("svg behind a byte order mark and spaces")
            << "\xef\xbb\xbf  "_ba + svgWithDashes(10);
        QTest::newRow("xpm, read by Qt but no format of websites")
            << encoded(filled(8, 8, Qt::red), "xpm");
        QTest::newRow("ppm") << encoded(filled(8, 8, Qt::red), "ppm");
    }
    void refuses()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!QtImageDecoder().decode(bytes).isValid());
    }

    // A picture that names another is refused unread: no file it names is
    // opened, so a FIFO named there cannot hold the decoder.
    void anSvgNamingAFifoIsRefusedAtOnce()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(u"fifo"_s);
        // Opening a FIFO to read blocks until a writer comes, and none does: a decoder that opened
        // it would hang here.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' "
                               "xmlns:xlink='http://www.w3.org/1999/xlink' width='64' "
                               "height='64'><image width='64' height='64' xlink:href='" +
                               QFile::encodeName(fifo) + "'/></svg>";
        QVERIFY(!QtImageDecoder().decode(svg).isValid());
    }

    // A decode that outlasts its budget gives nothing.
    void aDecodeBeyondItsBudgetGivesNothing()
    {
        const QByteArray png = encoded(filled(512, 512, Qt::red), "png");
        // The same bytes with thirty seconds first, to show that only the time makes the second
        // call refuse them.
        QVERIFY(QtImageDecoder({1024, 1024}, 256, std::chrono::seconds(30)).decode(png).isValid());
        QVERIFY(
            !QtImageDecoder({1024, 1024}, 256, std::chrono::milliseconds(0)).decode(png).isValid());
    }

    // An icon file's directory says 0 (256) for any larger picture: the
    // picture inside, 4000 by 4000, is refused before its 64 MB are decoded.
    void aGiantPictureInsideAnIconFileIsRefusedUnread()
    {
        QByteArray giant;
        {
            // The inner scope frees the raw picture before memory is measured; only its PNG is
            // kept.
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
        // Without a reset, the peak would still be that of the picture made above.
        if (!TestPictures::resetPeakMemory())
            QSKIP("this system does not let a process reset its peak memory");
        QVERIFY(!QtImageDecoder().decode(file).isValid());
        const qint64 grown = TestPictures::memoryKiB("VmHWM:") - before;
        QVERIFY2(grown < 32 * 1024, qPrintable(u"grew by %1 KiB"_s.arg(grown)));
    }

    // Last: it holds for the rest of the process. A quitting program decodes nothing.
    void abandonedDecodesGiveNothing()
    {
        const QByteArray png = encoded(filled(16, 16, Qt::red), "png");
        QVERIFY(QtImageDecoder().decode(png).isValid());
        QtImageDecoder::abandonAll();
        QVERIFY(!QtImageDecoder().decode(png).isValid());
    }
};

QTEST_GUILESS_MAIN(TestQtImageDecoder)
#include "tst_qtimagedecoder.moc"
