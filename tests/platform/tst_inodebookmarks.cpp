/*
 * Checks the round trip from a path to bookmark bytes and back. Tests with real items work in a
 * QTemporaryDir: they call create, then leave, replace or remove the item, and look at whether
 * resolve gives the path, the path marked stale, or nothing. The last table skips create and hands
 * resolve bytes it has to reject.
 */
#include "platform/linux/inodebookmarks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Opening with WriteOnly is enough to create an empty file; an existing one would be truncated.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TestInodeBookmarks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resolvesAnExistingItem_data();
    void resolvesAnExistingItem();
    void replacedItemIsStale();
    void missingItems();
    void foreignBytesNeverResolve_data();
    void foreignBytesNeverResolve();
};

void TestInodeBookmarks::resolvesAnExistingItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << u"report.pdf"_s;
    QTest::newRow("folder with non-ASCII name") << u"Über Projekte"_s;
}

void TestInodeBookmarks::resolvesAnExistingItem()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The dot chooses the kind: "report.pdf" becomes a file, "Über Projekte" a folder. A new
    // folder row therefore needs a name without a dot.
    QVERIFY(name.contains(u'.') ? touch(path) : QDir().mkdir(path));
    const InodeBookmarks bookmarks;
    const auto bytes = bookmarks.create(path);
    QVERIFY(bytes.has_value());
    QVERIFY(bytes->startsWith("DZBK"));
    const auto resolved = bookmarks.resolve(*bytes);
    QVERIFY(resolved.has_value());
    QCOMPARE(resolved->path, path);
    QVERIFY(!resolved->stale);
}

void TestInodeBookmarks::replacedItemIsStale()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"notes.txt"_s);
    QVERIFY(touch(path));
    const InodeBookmarks bookmarks;
    const auto bytes = bookmarks.create(path);
    QVERIFY(bytes.has_value());
    // The original stays alive under another name, so its inode cannot be reused.
    QVERIFY(QFile::rename(path, dir.filePath(u"kept.txt"_s)));
    QVERIFY(touch(path));
    const auto resolved = bookmarks.resolve(*bytes);
    QVERIFY(resolved.has_value());
    QCOMPARE(resolved->path, path);
    // The path still leads to an item, though not the bookmarked one, so resolve returns it with
    // the flag set instead of returning nothing.
    QVERIFY(resolved->stale);
}

void TestInodeBookmarks::missingItems()
{
    QTemporaryDir dir;
    const InodeBookmarks bookmarks;
    QCOMPARE(bookmarks.create(dir.filePath(u"none"_s)), std::nullopt);
    const QString path = dir.filePath(u"gone.txt"_s);
    QVERIFY(touch(path));
    const auto bytes = bookmarks.create(path);
    QVERIFY(QFile::remove(path));
    QVERIFY(!bookmarks.resolve(*bytes).has_value());
}

void TestInodeBookmarks::foreignBytesNeverResolve_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // _ba takes the literal's full length, so the NUL bytes do not cut the data off after "book".
    QTest::newRow("another system's bookmark") << "book\x00\x00\x02\x00 macOS data"_ba;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unknown version") << "DZBK\x02"_ba;
    QTest::newRow("truncated") << "DZBK\x01\x05\x00"_ba;
}

void TestInodeBookmarks::foreignBytesNeverResolve()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!InodeBookmarks().resolve(bytes).has_value());
}

QTEST_GUILESS_MAIN(TestInodeBookmarks)
#include "tst_inodebookmarks.moc"
