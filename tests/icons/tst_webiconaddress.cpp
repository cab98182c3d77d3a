/*
 * Checks the pure text work behind website icons: the file name made from an address, the
 * addresses asked for an icon, and the folder the files go in. Apart from the last test, which
 * sets an environment variable for the rest of the process, the tests feed rows of input to a
 * static function and compare the result. Nothing is downloaded and no file is written.
 */
#include "core/icons/webiconaddress.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWebIconAddress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileKeyKeepsLettersAndDigits_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Each character that is not kept becomes its own underscore and runs are not merged, so
        // "://" gives three.
        QTest::newRow("web address")
            << u"https://example.com/a-b?c=1"_s << u"https___example_com_a_b_c_1"_s;
        QTest::newRow("letters of other scripts")
            << u"https://пример.рф/δ٣"_s << u"https___пример_рф_δ٣"_s;
        QTest::newRow("a combining accent stays with its letter")
            << u"http://cafe\u0301.fr"_s << u"http___cafe\u0301_fr"_s;
        // The two underscores stand for the slash and the emoji: a character outside the basic
        // plane takes two UTF-16 units but gives one underscore.
        QTest::newRow("an emoji is not a letter") << u"http://a.b/😀"_s << u"http___a_b__"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void fileKeyKeepsLettersAndDigits()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(WebIconAddress::fileKey(key), expected);
    }

    void longKeysAreCut_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qsizetype>("characters");
        QTest::newRow("ascii is cut at 120")
            << u"https://x.com/"_s + QString(300, u'a') << qsizetype(120);
        QTest::newRow("exactly 120 stays whole") << QString(120, u'b') << qsizetype(120);
        // Three bytes each: 83 of them fill what a file name holds with ".icon".
        QTest::newRow("wide letters fit a file name")
            << QString(200, QChar(0x4e2d)) << qsizetype(83);
    }
    void longKeysAreCut()
    {
        QFETCH(QString, key);
        QFETCH(qsizetype, characters);
        const QString fileKey = WebIconAddress::fileKey(key);
        QCOMPARE(fileKey.size(), characters);
        QVERIFY((fileKey + u".icon"_s).toUtf8().size() <= 255);
    }

    void twoLongAddressesWithOneBeginningShareAFile()
    {
        // 20 + 120 = 140 characters in common, so the two differ only beyond the cut at 120. A
        // file name therefore does not identify one address.
        const QString common = u"https://example.com/"_s + QString(120, u'p');
        QCOMPARE(WebIconAddress::fileKey(common + u"/one"_s),
                 WebIconAddress::fileKey(common + u"/two"_s));
    }

    void candidates_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("expected");
        // The order is part of the result: the touch icon comes first and the favicon second, both
        // at the root of the host.
        QTest::newRow("path and query are dropped")
            << u"https://www.example.com/docs/page?x=1#top"_s
            << QStringList{u"https://www.example.com/apple-touch-icon.png"_s,
                           u"https://www.example.com/favicon.ico"_s};
        QTest::newRow("the port is kept")
            << u"http://127.0.0.1:8080/app"_s
            << QStringList{u"http://127.0.0.1:8080/apple-touch-icon.png"_s,
                           u"http://127.0.0.1:8080/favicon.ico"_s};
        QTest::newRow("ipv6 host") << u"http://[::1]:81/"_s
                                   << QStringList{u"http://[::1]:81/apple-touch-icon.png"_s,
                                                  u"http://[::1]:81/favicon.ico"_s};
        // Without a scheme the text is read as a path, so there is no host to ask.
        QTest::newRow("no scheme") << u"example.com"_s << QStringList{};
        QTest::newRow("no host") << u"https:///path"_s << QStringList{};
        QTest::newRow("a file is never fetched") << u"file://host/etc/passwd"_s << QStringList{};
        QTest::newRow("other schemes are not asked") << u"ftp://example.com/"_s << QStringList{};
        QTest::newRow("not an address") << u"http://exa mple.com/"_s << QStringList{};
    }
    void candidates()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, expected);
        QStringList addresses;
        for (const QUrl &url : WebIconAddress::candidates(target))
            addresses.append(url.toString());
        QCOMPARE(addresses, expected);
    }

    void theFolderIsInTheUsersCache()
    {
        // Must be set before the call, which follows the variable. The space has to come through
        // unescaped.
        qputenv("XDG_CACHE_HOME", "/tmp/some cache");
        QCOMPARE(WebIconAddress::standardFolder(),
                 u"/tmp/some cache/com.morvane.Dodazev/WebIcons"_s);
    }
};

QTEST_GUILESS_MAIN(TestWebIconAddress)
#include "tst_webiconaddress.moc"
