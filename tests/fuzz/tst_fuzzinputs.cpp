/*
 * Replays stored input files through the FuzzEntries functions as ordinary test cases. One test
 * checks that the named harnesses have corpus files at all; a data function then turns the files
 * under corpus and regressions into rows, and the test body picks the function for the row's
 * harness and hands it the file's bytes. An empty string back means the input held, and other text
 * is the failure message.
 */
#include "fuzz/fuzzentries.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// Every input the fuzzers start from, and every one that ever broke a
// property, run through the fuzzers' own entry points.
class TestFuzzInputs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyHarnessHasSeeds()
    {
        const QDir root(QStringLiteral(FUZZ_DIR));
        for (const QString &harness : {u"library"_s, u"preferences"_s, u"destinations"_s,
                                       u"shortcut"_s, u"base64"_s, u"bookmarks"_s, u"chromium"_s})
            QVERIFY2(!QDir(root.filePath(u"corpus/"_s + harness)).isEmpty(QDir::Files),
                     qPrintable(harness));
    }

    void keptInputsHold_data()
    {
        QTest::addColumn<QString>("harness");
        QTest::addColumn<QString>("path");
        const QDir root(QStringLiteral(FUZZ_DIR));
        for (const QString &harness : {u"library"_s, u"preferences"_s, u"destinations"_s,
                                       u"shortcut"_s, u"base64"_s, u"bookmarks"_s, u"chromium"_s}) {
            // A harness without a regressions folder simply adds no rows, since entryList() of a
            // missing folder is empty; only the corpus folders must hold files.
            for (const QString &kind : {u"corpus"_s, u"regressions"_s}) {
                const QDir folder(root.filePath(kind + u'/' + harness));
                for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
                    QTest::addRow("%s/%s/%s", qPrintable(kind), qPrintable(harness),
                                  qPrintable(name))
                        << harness << folder.filePath(name);
            }
        }
    }

    void keptInputsHold()
    {
        QFETCH(QString, harness);
        QFETCH(QString, path);
        // The keys must match the harness names of the data function: value() gives an empty
        // std::function for an unknown name, and calling that throws std::bad_function_call.
        const QHash<QString, std::function<QString(QByteArrayView)>> entries{
            {u"library"_s, FuzzEntries::libraryDocument},
            {u"preferences"_s, FuzzEntries::preferencesFile},
            {u"destinations"_s, FuzzEntries::destinations},
            {u"shortcut"_s, FuzzEntries::shortcutRecord},
            {u"base64"_s, FuzzEntries::base64Text},
            {u"bookmarks"_s, FuzzEntries::bookmarkFile},
            {u"chromium"_s, FuzzEntries::chromiumBookmarks},
        };
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString broken = entries.value(harness)(file.readAll());
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }
};

QTEST_GUILESS_MAIN(TestFuzzInputs)
#include "tst_fuzzinputs.moc"
