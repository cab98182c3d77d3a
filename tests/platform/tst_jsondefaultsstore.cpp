/*
 * Checks settings kept in a JSON file, and the desktop entry that starts the program at login.
 * Most store tests change values through one JsonDefaultsStore, call flush and then open another
 * store on the same path, so the comparison reads the disk and not the first store's memory. The
 * writes() counter shows how many changes share one write. The autostart test stands apart: it
 * uses AutostartLoginItems and compares the text of the file it writes.
 */
#include "core/store/preferences.h"
#include "fakes/fakeloginitems.h"
#include "platform/linux/autostartloginitems.h"
#include "platform/linux/jsondefaultsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestJsonDefaultsStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesSurviveAReopen();
    void wrongTypeReadsAsAbsent();
    void symlinkedFileIsWrittenAtItsTarget();
    void unreadableFileIsSetAside_data();
    void unreadableFileIsSetAside();
    void autostartEntry();
    void changesOfOneTurnAreWrittenOnce();
};

void TestJsonDefaultsStore::valuesSurviveAReopen()
{
    QTemporaryDir dir;
    // None of the folders below the temporary one exist yet, so the store has to create them
    // before it can write.
    const QString path = dir.filePath(u"config/Morvane/Dodazev/preferences.json"_s);
    {
        JsonDefaultsStore store(path);
        store.setBoolean(u"b"_s, false);
        // 2^53 + 1, the first positive integer a double cannot hold: stored as a double it would
        // come back as 9007199254740992.
        store.setInteger(u"i"_s, 9007199254740993);
        // Needs all 17 significant digits; written with fewer it would read back as 0.3, a
        // different double.
        store.setNumber(u"d"_s, 0.30000000000000004);
        store.setNumber(u"whole"_s, 30);
        store.setText(u"t"_s, u"A–Z ünï"_s);
        // The explicit length 4 matters because the first byte is NUL, which would otherwise end
        // the array at once. The byte 0xff is not valid UTF-8, so the value cannot go into JSON
        // text as it stands.
        store.setBytes(u"bytes"_s, QByteArray("\x00\xff{}", 4));
        store.setTextMap(u"m"_s, {{u"tag:Work"_s, u"#FFAA00"_s}});
        store.setText(u"gone"_s, u"x"_s);
        store.remove(u"gone"_s);
        store.flush();
        QVERIFY(store.writeError().isEmpty());
    }
    JsonDefaultsStore store(path);
    QCOMPARE(store.boolean(u"b"_s), std::optional<bool>(false));
    QCOMPARE(store.integer(u"i"_s), std::optional<qint64>(9007199254740993));
    QCOMPARE(store.number(u"d"_s), std::optional<double>(0.30000000000000004));
    QCOMPARE(store.number(u"whole"_s), std::optional<double>(30));
    QCOMPARE(store.text(u"t"_s), std::optional<QString>(u"A–Z ünï"_s));
    QCOMPARE(store.bytes(u"bytes"_s), std::optional<QByteArray>(QByteArray("\x00\xff{}", 4)));
    QCOMPARE(store.textMap(u"m"_s)->value(u"tag:Work"_s), u"#FFAA00"_s);
    QCOMPARE(store.text(u"gone"_s), std::nullopt);
    // No temporary files are left behind.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"preferences.json"_s});
}

void TestJsonDefaultsStore::symlinkedFileIsWrittenAtItsTarget()
{
    QTemporaryDir dir;
    // No file is created here, so the link dangles at first and the store has to create the target
    // through it.
    const QString real = dir.filePath(u"dotfiles/preferences.json"_s);
    const QString link = dir.filePath(u"config/preferences.json"_s);
    QVERIFY(QDir().mkpath(dir.filePath(u"dotfiles"_s)));
    QVERIFY(QDir().mkpath(dir.filePath(u"config"_s)));
    QVERIFY(QFile::link(real, link));
    {
        JsonDefaultsStore store(link);
        store.setText(u"t"_s, u"kept"_s);
        store.flush();
        QVERIFY(store.writeError().isEmpty());
    }
    // A save that renamed a temporary file over the given path would have replaced the link with a
    // plain file.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(JsonDefaultsStore(real).text(u"t"_s), std::optional<QString>(u"kept"_s));
    // QDir::System also lists broken links, so a leftover of that kind would show up too.
    QCOMPARE(QDir(dir.filePath(u"config"_s)).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{u"preferences.json"_s});
}

void TestJsonDefaultsStore::wrongTypeReadsAsAbsent()
{
    QTemporaryDir dir;
    JsonDefaultsStore store(dir.filePath(u"p.json"_s));
    store.setText(u"k"_s, u"text"_s);
    // A getter of another type returns nothing instead of converting the text, so a caller sees
    // the key as if it were not set.
    QCOMPARE(store.boolean(u"k"_s), std::nullopt);
    QCOMPARE(store.number(u"k"_s), std::nullopt);
    QCOMPARE(store.bytes(u"k"_s), std::nullopt);
    store.setInteger(u"n"_s, 8);
    QCOMPARE(store.number(u"n"_s), std::optional<double>(8)); // integers read as numbers
    QCOMPARE(store.text(u"n"_s), std::nullopt);
}

void TestJsonDefaultsStore::unreadableFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("truncated JSON") << "{\"appearance\": {\"text\": \"Da"_ba;
    // Valid JSON, but an array has no keys to look settings up by, so it is treated like a file
    // that does not parse.
    QTest::newRow("not an object") << "[1, 2]"_ba;
    QTest::newRow("binary property list") << "bplist00\x01\x02"_ba;
}

void TestJsonDefaultsStore::unreadableFileIsSetAside()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"preferences.json"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // QFile may hold these bytes in its buffer until the close below, so the store must not open
    // the path before that.
    file.write(content);
    file.close();

    JsonDefaultsStore store(path);
    QCOMPARE(store.text(u"appearance"_s), std::nullopt);
    QVERIFY(!store.setAsidePath().isEmpty());
    QVERIFY(store.setAsidePath().contains(u"preferences.unreadable-"_s));
    QFile kept(store.setAsidePath());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The content is kept byte for byte, so nothing the user had is lost when the store starts
    // afresh.
    QCOMPARE(kept.readAll(), content);
    // New settings go to a fresh file; the copy stays.
    store.setText(u"appearance"_s, u"Dark"_s);
    store.flush();
    QCOMPARE(JsonDefaultsStore(path).text(u"appearance"_s), std::optional<QString>(u"Dark"_s));
    QVERIFY(QFile::exists(store.setAsidePath()));
}

void TestJsonDefaultsStore::changesOfOneTurnAreWrittenOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"preferences.json"_s);
    JsonDefaultsStore store(path);
    FakeLoginItems login;
    Preferences preferences(store, login);
    // A full copy of the current settings with two values changed, so apply is given the whole set
    // and not just the differences.
    SyncedSettings settings = preferences.syncedSettings();
    settings.appearance = u"Dark"_s;
    settings.recentSize = 3;
    // Another computer's settings: about thirty values, one write.
    preferences.apply(settings);
    store.flush();
    // A write for each value set would give a count near thirty here.
    QCOMPARE(store.writes(), 1);
    QCOMPARE(JsonDefaultsStore(path).text(u"appearance"_s), std::optional<QString>(u"Dark"_s));

    // Each turn of the event loop that changes something writes once more.
    preferences.setRecentSize(4);
    preferences.setShowTags(false);
    // Lets the event loop turn end. Whether the write happens here or in the flush below, the two
    // setters share it, so the count goes from 1 to 2 and not to 3.
    QCoreApplication::processEvents();
    store.flush();
    QCOMPARE(store.writes(), 2);
    preferences.setRecentSize(5);
    // No event loop turn runs before this flush, so the change reaches the disk without waiting
    // for one, and the count goes from 2 to 3.
    store.flush();
    QCOMPARE(store.writes(), 3);
    QCOMPARE(JsonDefaultsStore(path).integer(u"recentSize"_s), std::optional<qint64>(5));
    QCOMPARE(JsonDefaultsStore(path).boolean(u"showTags"_s), std::optional<bool>(false));
}

void TestJsonDefaultsStore::autostartEntry()
{
    QTemporaryDir dir;
    // The space in the path tests the quoting: without quotes, Exec would name the program /opt/My
    // with the argument Apps/dodazev. The autostart folder does not exist yet either, so enabling
    // has to create it.
    AutostartLoginItems items(u"/opt/My Apps/dodazev"_s,
                              dir.filePath(u"autostart/com.morvane.Dodazev.desktop"_s));
    QVERIFY(!items.isEnabled());
    // An empty optional is the result on success.
    QCOMPARE(items.setEnabled(true), std::nullopt);
    QVERIFY(items.isEnabled());
    QFile entry(items.entryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    QVERIFY(text.contains("\nExec=\"/opt/My Apps/dodazev\"\n"));
    QCOMPARE(items.setEnabled(false), std::nullopt);
    QVERIFY(!items.isEnabled());
    // Disabling removes the file itself; no entry marked as disabled stays behind.
    QVERIFY(!QFile::exists(items.entryPath()));

    // The entry the package installs for administrators is the one written here.
    AutostartLoginItems installed(QStringLiteral(DODAZEV_INSTALLED_EXECUTABLE),
                                  dir.filePath(u"installed.desktop"_s));
    QCOMPARE(installed.setEnabled(true), std::nullopt);
    QFile written(installed.entryPath());
    QFile shipped(QStringLiteral(DODAZEV_AUTOSTART_TEMPLATE));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a change to the text setEnabled writes needs the same change in
    // the template, and the other way round.
    QCOMPARE(written.readAll(), shipped.readAll());
}

// The guiless main still creates a QCoreApplication, which the processEvents call above relies on.
QTEST_GUILESS_MAIN(TestJsonDefaultsStore)
#include "tst_jsondefaultsstore.moc"
