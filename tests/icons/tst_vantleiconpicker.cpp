/*
 * Drives the icon picker as a user would and compares its state, its size and the record it would
 * save. The first tests check the pictures it stores, PNGs of 256 by 256 made from image bytes or
 * from an emoji. The others open a picker on a plain record or on one that already has a symbol,
 * then choose from the grid, type an emoji, load an address or take a file. Downloads and files
 * finish later, through the event loop, so those tests set a spy on imageSettled before they start
 * the work. One IconServer, shared by the tests, answers the addresses.
 */
#include "icons/iconserver.h"
#include "icons/testpictures.h"
#include "ui/icons/iconchoicewell.h"
#include "ui/icons/iconimages.h"
#include "ui/icons/vantleiconpicker.h"
#include "ui/icons/visualiconbutton.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Missing or unreadable bytes give a null image, whose pixelColor is an invalid colour: the
// comparison with a real colour then fails and nothing crashes.
QColor centreOf(const std::optional<QByteArray> &bytes)
{
    const QImage image = QImage::fromData(bytes.value_or(QByteArray()));
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// No custom icon is set here, so a picker opened on it starts as automatic. The name holds markup
// on purpose: the title test expects it back letter for letter.
const Vantle plain{
    .name = u"Docs <b>"_s, .target = u"https://example.com"_s, .kind = VantleKind::Web};

} // namespace

class TestVantleIconPicker : public QObject {
    Q_OBJECT

    IconServer m_server{{u"touch"_s, u"favicon"_s}};

    // Keeps the scheme, host and port of the site's target and replaces the path. A null query,
    // unlike an empty one, removes the question mark as well.
    QString imageAddress(const QString &site, const QString &path)
    {
        QUrl url(m_server.target(site));
        url.setPath(path);
        url.setQuery(QString());
        return url.toString();
    }

private Q_SLOTS:
    // When this fails, Qt Test skips the remaining tests, so none of them waits for a server that
    // never came up.
    void initTestCase() { QVERIFY(m_server.isReady()); }

    // Where the picture lands in its 256 by 256 square.
    void normalizedImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRect>("picture");
        // The longer side is scaled to 256 and the rest is shared out evenly: 512 by 256 is halved
        // to 256 by 128, which leaves (256 - 128) / 2 = 64 above it.
        QTest::newRow("512 by 256 becomes 256 by 128, centred vertically")
            << TestPictures::png(Qt::red, 512, 256) << QRect(0, 64, 256, 128);
        QTest::newRow("a small square is enlarged")
            << TestPictures::png(Qt::red, 16, 16) << QRect(0, 0, 256, 256);
        // 100 by 400 times 0.64 is 64 by 256, so (256 - 64) / 2 = 96 stays free on the left.
        QTest::newRow("a tall one is centred across")
            << TestPictures::png(Qt::red, 100, 400) << QRect(96, 0, 64, 256);
    }
    void normalizedImages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QRect, picture);
        const std::optional<QByteArray> normalized = IconImages::normalizedImage(bytes);
        QVERIFY(normalized);
        QVERIFY(normalized->startsWith("\x89PNG"));
        const QImage image = QImage::fromData(*normalized);
        QCOMPARE(image.size(), QSize(256, 256));
        // The points lie one pixel inside the edges and the transparent ones below two pixels
        // outside, so a softened edge does not matter. QRect's right and bottom are inclusive: for
        // QRect(0, 64, 256, 128) the inner points are (1, 65), (127, 127) and (254, 190), the
        // outer rows 62 and 193.
        for (const QPoint inside : {picture.topLeft() + QPoint(1, 1), picture.center(),
                                    picture.bottomRight() - QPoint(1, 1)})
            QCOMPARE(image.pixelColor(inside), QColor(Qt::red));
        if (picture.top() > 0) {
            QCOMPARE(image.pixelColor(128, picture.top() - 2).alpha(), 0);
            QCOMPARE(image.pixelColor(128, picture.bottom() + 2).alpha(), 0);
        }
        if (picture.left() > 0) {
            QCOMPARE(image.pixelColor(picture.left() - 2, 128).alpha(), 0);
            QCOMPARE(image.pixelColor(picture.right() + 2, 128).alpha(), 0);
        }
    }

    void emojiPictures()
    {
        QCOMPARE(IconImages::emojiPNG(QString()), std::nullopt);
        QCOMPARE(IconImages::normalizedImage("not a picture"_ba), std::nullopt);
        const QImage fox =
            QImage::fromData(IconImages::emojiPNG(u"🦊🐼"_s).value_or(QByteArray()));
        QCOMPARE(fox.size(), QSize(256, 256));
        // Drawn in colour, around the centre, with transparent corners.
        QCOMPARE(fox.pixelColor(2, 2).alpha(), 0);
        // Looks at every fourth pixel both ways, 64 by 64 = 4096 in all, and counts those that are
        // nearly opaque and strongly coloured. A glyph in black or grey has no saturation and
        // would count nothing, so this needs a colour emoji font.
        int coloured = 0;
        for (int y = 0; y < 256; y += 4) {
            for (int x = 0; x < 256; x += 4) {
                const QColor pixel = fox.pixelColor(x, y);
                coloured += pixel.alpha() > 200 && pixel.saturation() > 100;
            }
        }
        QVERIFY2(coloured > 500, qPrintable(QString::number(coloured)));
        // A font without these emoji could draw the same box for both; different bytes rule that
        // out.
        QVERIFY(IconImages::emojiPNG(u"🦊"_s) != IconImages::emojiPNG(u"🐼"_s));
    }

    void opensAsTheVantleIs()
    {
        VantleIconPicker picker(plain, u"#6B5BFF"_s);
        QCOMPARE(picker.windowTitle(), u"Icon for “Docs <b>”"_s);
        // Qt takes "[*]" in a window title for the place of its "modified" mark and drops it from
        // what the window shows. windowTitle() returns the text as it was set, so the title of the
        // native window is compared, and that window exists only after show().
        Vantle marked = plain;
        marked.name = u"Draft [*]"_s;
        VantleIconPicker titled(marked, {});
        titled.show();
        QCOMPARE(titled.windowHandle()->title(), u"Icon for “Draft [*]”"_s);
        // The height without an extra row; the rows for an emoji or an address make it 408.
        QCOMPARE(picker.size(), QSize(460, 356));
        const auto labels = picker.findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *label) {
            return label->text() == IconPickerState::automaticStatus;
        }));
        // While the icon is automatic neither well can be used or looks chosen.
        const auto wells = picker.findChildren<IconChoiceWell *>();
        QCOMPARE(wells.size(), 2);
        for (const IconChoiceWell *well : wells) {
            QVERIFY(!well->isEnabled());
            QVERIFY(!well->isSelected());
        }
        // Saved untouched: automatic, nothing custom.
        const Vantle saved = picker.chosen();
        QCOMPARE(saved.customSymbolName, std::nullopt);
        QCOMPARE(saved.customIconData, std::nullopt);
    }

    void aSymbolFromTheGrid()
    {
        VantleIconPicker picker(plain, u"#6B5BFF"_s);
        picker.show();
        // Turns the automatic icon off, which clears its status text; the grid is opened after
        // that.
        picker.findChild<QCheckBox *>()->click();
        QVERIFY(picker.state().status.isEmpty());
        picker.chooseSymbol();
        QVERIFY(picker.visualGrid());
        QCOMPARE(picker.visualGrid()->size(), QSize(376, 346));
        auto *leaf = picker.visualGrid()->findChild<VisualIconButton *>(u"symbol:leaf.fill"_s);
        QVERIFY(leaf);
        QCOMPARE(leaf->toolTip(), u"Leaf"_s);
        // The row is counted from the bottom of the grid, while Qt counts from the top: 258 - 132
        // = 126 up from the bottom, less the button's own 42, gives y = 346 - 126 - 42 = 178, and
        // x = 12.
        QCOMPARE(leaf->geometry(), QRect(12 + 44 * 0, 346 - (258 - 44 * 3) - 42, 42, 42));
        leaf->click();
        // The grid may go away only once the event loop runs, so this polls. `leaf` is a child of
        // the grid and must not be used from here on.
        QTRY_VERIFY(!picker.visualGrid());
        const Vantle saved = picker.chosen();
        QCOMPARE(saved.customSymbolName, std::optional(u"leaf.fill"_s));
        // The colour is the one the picker was constructed with; the click itself named only a
        // symbol.
        QCOMPARE(saved.customSymbolColor, std::optional(u"#6B5BFF"_s));
        QCOMPARE(saved.customEmoji, std::nullopt);
    }

    void moreEmojiOpensTheEmojiRow()
    {
        // Starting from a record with a symbol means the picker is not automatic, so no click on
        // the checkbox is needed first.
        VantleIconPicker picker(Vantle{.kind = VantleKind::Web, .customSymbolName = u"globe"_s},
                                {});
        picker.show();
        picker.chooseSymbol();
        // The grid sends its choices as text, here to switch it to emoji. "more" then leaves the
        // grid for the row with the text field, which makes the window 52 pixels higher.
        picker.visualSelection(u"mode:Emoji"_s);
        QVERIFY(picker.visualGrid()->findChild<QPushButton *>(u"more"_s));
        picker.visualSelection(u"more"_s);
        QCOMPARE(picker.size(), QSize(460, 408));
        const auto fields = picker.findChildren<QLineEdit *>();
        const auto emojiField = std::find_if(fields.cbegin(), fields.cend(), [](QLineEdit *f) {
            return f->placeholderText() == u"Paste or choose an emoji";
        });
        QVERIFY(emojiField != fields.cend() && (*emojiField)->isVisible());
        // Typed (or pasted by an input method) in one go.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, u"🐼🦊"_s);
        // Sent straight to the field, so the test does not depend on keyboard focus. Both emoji
        // arrive as the text of one key press and only the first is kept.
        QApplication::sendEvent(*emojiField, &typed);
        QCOMPARE((*emojiField)->text(), u"🐼"_s);
        QCOMPARE(picker.chosen().customEmoji, std::optional(u"🐼"_s));
        QCOMPARE(QImage::fromData(picker.chosen().customIconData.value_or(QByteArray())).size(),
                 QSize(256, 256));
    }

    // Two addresses asked one after the other: only the second one's picture
    // is taken, and Save waits for it.
    void onlyTheLastAddressCounts()
    {
        VantleIconPicker picker(Vantle{.kind = VantleKind::Web, .customSymbolName = u"globe"_s},
                                {});
        picker.show();
        picker.menuSelection(u"url"_s);
        QCOMPARE(picker.size(), QSize(460, 408));
        const auto buttons = picker.findChildren<QPushButton *>();
        QPushButton *save = *std::find_if(buttons.cbegin(), buttons.cend(),
                                          [](QPushButton *b) { return b->text() == u"Save"; });
        // The address row is open but no image is ready yet, so there is nothing to save.
        QVERIFY(!save->isEnabled());

        const auto fields = picker.findChildren<QLineEdit *>();
        QLineEdit *url = *std::find_if(fields.cbegin(), fields.cend(), [](QLineEdit *f) {
            return f->placeholderText() == u"https://…";
        });
        // Set up before the first loadURL(), so that no signal can be missed.
        QSignalSpy settled(&picker, &VantleIconPicker::imageSettled);
        url->setText(imageAddress(u"touch"_s, u"/apple-touch-icon.png"_s));
        picker.loadURL();
        QCOMPARE(picker.state().status, IconPickerState::loadingImage);
        // The touch site's picture is red and the favicon is blue, so the colour tells below which
        // of the two downloads was taken.
        url->setText(imageAddress(u"favicon"_s, u"/favicon.ico"_s));
        picker.loadURL();
        QVERIFY(settled.wait(20000));
        // One signal, not two: the download that was replaced has not announced itself.
        QCOMPARE(settled.size(), 1);
        QCOMPARE(picker.state().status, IconPickerState::imageReady);
        QCOMPARE(centreOf(picker.chosen().customIconData), QColor(Qt::blue));
        QVERIFY(save->isEnabled());

        // Text that is no address leaves a download under way alone.
        url->setText(imageAddress(u"touch"_s, u"/apple-touch-icon.png"_s));
        picker.loadURL();
        url->setText(u"not an address"_s);
        picker.loadURL();
        // The status speaks of the bad text at once, yet the red picture asked for just before
        // still arrives and sets it to ready.
        QCOMPARE(picker.state().status, IconPickerState::notAWebAddress);
        QVERIFY(settled.wait(20000));
        QCOMPARE(picker.state().status, IconPickerState::imageReady);
        QCOMPARE(centreOf(picker.chosen().customIconData), QColor(Qt::red));

        url->setText(imageAddress(u"favicon"_s, u"/missing.png"_s));
        picker.loadURL();
        QVERIFY(settled.wait(20000));
        QCOMPARE(picker.state().status, IconPickerState::loadFailed);
        // The image that was ready stays.
        QCOMPARE(centreOf(picker.chosen().customIconData), QColor(Qt::red));
    }

    // A file is read off the UI thread; Save waits for it.
    void anImageFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("caption");
        // The file is named picture.png in every row, whatever it holds, so the drawings below
        // have to be known by their content. The caption turns into the file's name only on
        // success.
        QTest::newRow("a picture") << TestPictures::png(Qt::green, 10, 20)
                                   << IconPickerState::imageReady << u"picture.png"_s;
        QTest::newRow("not a picture")
            << "text"_ba << IconPickerState::unusableImage << u"Choose image"_s;
        // Empty contents mean that the test writes no file at all.
        QTest::newRow("no such file")
            << QByteArray() << IconPickerState::unreadableFile << u"Choose image"_s;
        // A drawing the user chose is drawn once, in a process of its own.
        QTest::newRow("an SVG drawing")
            << QByteArray("<?xml version='1.0'?><!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
                          "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>"
                          "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
                          "<defs><linearGradient id='g'><stop offset='0' stop-color='#00ff00'/>"
                          "</linearGradient></defs><rect width='32' height='32' fill='url(#g)'/>"
                          "</svg>")
            << IconPickerState::imageReady << u"picture.png"_s;
        QTest::newRow("an SVG naming a picture of this computer")
            << "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
               "width='32' height='32'><image width='32' height='32' "
               "xlink:href='/usr/share/pixmaps/debian-logo.png'/></svg>"_ba
            << IconPickerState::unusableImage << u"Choose image"_s;
        QTest::newRow("an SVG with a style sheet from elsewhere")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'><style>@import "
                          "url(file:///etc/passwd);</style><rect width='8' height='8'/></svg>")
            << IconPickerState::unusableImage << u"Choose image"_s;
        QTest::newRow("an SVG with an entity")
            << QByteArray("<!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'>]><svg "
                          "xmlns='http://www.w3.org/2000/svg'><text>&a;</text></svg>")
            << IconPickerState::unusableImage << u"Choose image"_s;
        // One path of tiny dashes: minutes and gigabytes to draw, stopped at
        // the drawing's budget.
        QByteArray path = "M0 0";
        // Each segment after the first is at least seven units long, about 350 dashes, so 20000 of
        // them make seven million or more.
        for (int i = 0; i < 20000; ++i)
            path += " L" + QByteArray::number(i % 64) + ' ' + QByteArray::number((i * 7) % 64);
        QTest::newRow("an SVG too costly to draw")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><path d='" + path +
                   "' stroke='black' stroke-dasharray='0.01 0.01'/></svg>"
            << IconPickerState::unusableImage << u"Choose image"_s;
    }
    void anImageFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, status);
        QFETCH(QString, caption);
        // Declared before the picker and so destroyed after it: the folder is still there for as
        // long as the picker lives.
        QTemporaryDir folder;
        const QString path = folder.filePath(u"picture.png"_s);
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        VantleIconPicker picker(Vantle{.kind = VantleKind::Web, .customSymbolName = u"globe"_s},
                                {});
        // Has to be set before a file is accepted, because drawings are handed to this program.
        picker.setSvgRasterizer(QStringLiteral(DODAZEV_BINARY));
        picker.show();
        QSignalSpy settled(&picker, &VantleIconPicker::imageSettled);
        picker.chooseImageSource();
        picker.acceptImageFile(path);
        // No event loop has run since the file was accepted, so its result cannot have been
        // delivered yet.
        QVERIFY(!picker.state().saveEnabled());
        QVERIFY(settled.wait(20000));
        QCOMPARE(picker.state().status, status);
        QCOMPARE(picker.state().imageName, caption);
        QCOMPARE(picker.state().saveEnabled(), status == IconPickerState::imageReady);
        if (status == IconPickerState::imageReady) {
            // Read strictly as PNG, since that is what is stored whatever the source was. The 10
            // by 20 picture fills x from 64 to 191, so the centre is green for it as well as for
            // the square drawing.
            const QImage stored = QImage::fromData(*picker.state().imageData, "PNG");
            QCOMPARE(stored.size(), QSize(256, 256));
            QCOMPARE(stored.pixelColor(128, 128), QColor(Qt::green));
        }
    }
};

// Widgets need a full QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestVantleIconPicker)
#include "tst_vantleiconpicker.moc"
