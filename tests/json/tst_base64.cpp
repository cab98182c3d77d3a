#include "core/json/base64.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Base64::Kernel)

namespace {

const char *kernelName(Base64::Kernel kernel)
{
    switch (kernel) {
    case Base64::Kernel::Portable: return "portable";
    case Base64::Kernel::Avx2: return "AVX2";
    }
    return "?";
}

// Bytes of every value, in an order without short repeats.
QByteArray sampleBytes(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = char(i * 37 + 11);
    return bytes;
}

// 96 characters (three of the AVX2 kernel's steps) with `bad` put at `at`.
QByteArray spoiled(int at, char bad)
{
    QByteArray text = sampleBytes(72).toBase64();
    text[at] = bad;
    return text;
}

} // namespace

class TestBase64 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decode_data();
    void decode();
    void everyLength_data();
    void everyLength();
};

void TestBase64::initTestCase()
{
    // The rows below run once for each of these.
    QStringList names;
    for (const Base64::Kernel kernel : Base64::kernels())
        names << QString::fromLatin1(kernelName(kernel));
    qInfo("Kernels: %s", qPrintable(names.join(u", ")));
}

void TestBase64::decode_data()
{
    QTest::addColumn<Base64::Kernel>("kernel");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");

    const QByteArray alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"_ba;
    const QList<std::tuple<const char *, QByteArray, bool>> rows{
        {"empty", ""_ba, true},
        {"two padding characters", "QQ=="_ba, true},
        {"one padding character", "QUI="_ba, true},
        {"no padding needed", "QUJD"_ba, true},
        {"binary with + and /", "+/8A/w=="_ba, true},
        {"missing padding is refused", "QQ"_ba, false},
        {"line break is refused", "QUJD\nQUJD"_ba, false},
        {"URL alphabet is refused", "-_8A_w=="_ba, false},
        {"padding in the middle is refused", "QQ==QUJD"_ba, false},
        {"three padding characters are refused", "Q==="_ba, false},
        // Long enough for whole vector steps, then a tail.
        {"the whole alphabet, twice", alphabet + alphabet + "QQ=="_ba, true},
        {"first character of a step", spoiled(0, '-'), false},
        {"last character of a step", spoiled(31, '_'), false},
        {"first character of the second step", spoiled(32, ' '), false},
        {"padding inside a step", spoiled(40, '='), false},
        {"a byte from 0x80 up inside a step", spoiled(50, char(0xC3)), false},
        {"a NUL inside a step", spoiled(20, '\0'), false},
        {"inside the last step, before the padding", spoiled(64, '#') + "QQ=="_ba, false},
        // 40 characters: one step of the AVX2 reader, then two groups it
        // leaves to the portable one.
        {"first group after the last step", spoiled(33, '#').left(40), false},
        {"last group after the last step", spoiled(39, '#').left(40), false},
        {"group after the last step, then padding", spoiled(35, '#').left(40) + "QQ=="_ba, false},
        {"line break inside a group", "QUJ\nQUJD"_ba, false},
        {"line break inside a step", spoiled(10, '\n'), false},
    };
    for (const Base64::Kernel kernel : Base64::kernels()) {
        for (const auto &[name, text, valid] : rows)
            QTest::addRow("%s, %s", name, kernelName(kernel)) << kernel << text << valid;
        // The characters just outside each range of the alphabet.
        for (const char outside : {'@', '[', '`', '{', '*', ',', '.', ':'})
            QTest::addRow("'%c' inside a step, %s", outside, kernelName(kernel))
                << kernel << spoiled(45, outside) << false;
    }
}

void TestBase64::decode()
{
    QFETCH(Base64::Kernel, kernel);
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    const auto bytes =
        Base64::decode(std::string_view(text.constData(), size_t(text.size())), kernel);
    QCOMPARE(bytes.has_value(), valid);
    if (valid) {
        QCOMPARE(*bytes, QByteArray::fromBase64(text));
        std::string out;
        Base64::append(out, *bytes, kernel);
        QCOMPARE(QByteArray::fromStdString(out), text);
    }
}

void TestBase64::everyLength_data()
{
    QTest::addColumn<Base64::Kernel>("kernel");
    QTest::addColumn<int>("length");
    // The portable writer takes six bytes a step while eight remain, then
    // three, then the padded end; the AVX2 one 24 while 28 remain, and its
    // reader 32 characters while 32 remain: lengths around each of those edges.
    for (const Base64::Kernel kernel : Base64::kernels()) {
        for (const int length : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13,  14,  15,
                                 23, 24, 25, 26, 27, 28, 29, 30, 47, 48, 51, 52, 359, 1000})
            QTest::addRow("%d bytes, %s", length, kernelName(kernel)) << kernel << length;
    }
}

void TestBase64::everyLength()
{
    QFETCH(Base64::Kernel, kernel);
    QFETCH(int, length);
    const QByteArray bytes = sampleBytes(length);
    std::string out;
    Base64::append(out, bytes, kernel);
    QCOMPARE(QByteArray::fromStdString(out), bytes.toBase64());
    const auto read = Base64::decode(out, kernel);
    QVERIFY(read);
    QCOMPARE(*read, bytes);
}

QTEST_GUILESS_MAIN(TestBase64)
#include "tst_base64.moc"
