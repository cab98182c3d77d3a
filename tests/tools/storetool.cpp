// Runs one library store against a data folder from the command line, so that
// tests can run several real processes on one data file, each with its own
// HOME (its own preferences and device identifier), as computers sharing a
// synchronized folder would.
//
//   storetool <data-folder> random <count> <seed> <process-index> <log-file> <sync-folder>
//   <dump-file>
//       <count> random adds, edits, opens and deletes with polls in between;
//       each change is logged as a JSON line. Then, in steps the test hands
//       out through files in <sync-folder> (ready-<i>, go-save-<i>, saved-<i>,
//       go-load-<i>): saves once more, merges the file once more and writes
//       its library to <dump-file>. The steps keep the final saves apart: with
//       no locking, two saves at the same moment can each miss the other's
//       last change until a later save carries it.
//   storetool <data-folder> save-loop <seed>
//       adds and edits forever, saving each time (for kill tests).
#include "core/json/jsoncodec.h"
#include "core/ports/dialogs.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/clock.h"
#include "platform/linux/autostartloginitems.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/linux/jsondefaultsstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Whole seconds, strictly increasing, never equal between processes: process
// i's clock reads T0 + 1000n + i. A change to a state that another process
// dated later than this clock is dated a second after that state, so the
// dates a change gets (which the log records) stay apart from the other
// process's for many such steps: which change wins is known from the log alone.
class StepClock : public Clock {
public:
    explicit StepClock(int processIndex)
        : m_next(1714557600 + processIndex)
    {}
    QDateTime now() const override { return QDateTime::fromSecsSinceEpoch(m_current, Qt::UTC); }
    void step()
    {
        m_current = m_next;
        m_next += 1000;
    }

private:
    qint64 m_next;
    qint64 m_current = 0;
};

class SilentDialogs : public Dialogs {
public:
    std::optional<QString> chooseExistingFile(const QString &, const QString &,
                                              const QString &) override
    {
        return {};
    }
    std::optional<QString> chooseSaveFile(const QString &, const QString &) override { return {}; }
    std::optional<QString> chooseBookmarkFile() override { return {}; }
    std::optional<QString> chooseBookmarkExport(const QString &) override { return {}; }
    int ask(const QString &, const QString &, const QStringList &) override { return 2; }
    void showError(const QString &message, const QString &description) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message), qPrintable(description));
    }
    void inform(const QString &, const QString &) override {}
    std::optional<QString> chooseLocation(bool, const QString &) override { return {}; }
    QStringList chooseDestinations() override { return {}; }
    std::optional<QString> chooseApplication() override { return {}; }
    void beep() override {}
};

void logLine(QFile &log, const QJsonObject &entry)
{
    log.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    log.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: storetool <data-folder> random|save-loop …\n");
        return 2;
    }
    const QString folder = args[1];
    const QString mode = args[2];

    JsonDefaultsStore defaults(JsonDefaultsStore::standardPath());
    AutostartLoginItems login(app.applicationFilePath());
    Preferences preferences(defaults, login);
    InodeBookmarks bookmarks;
    SilentDialogs dialogs;
    const int processIndex = mode == u"random" ? args.value(5).toInt() : 0;
    StepClock clock(processIndex);
    clock.step();
    LibraryStore store({preferences, bookmarks, dialogs, clock},
                       {folder, std::chrono::milliseconds(5)});

    QRandomGenerator random(args.value(mode == u"random" ? 4 : 3).toUInt());
    const auto randomItem = [&]() -> std::optional<Vantle> {
        if (store.items().isEmpty())
            return std::nullopt;
        return store.items()[random.bounded(store.items().size())];
    };

    if (mode == u"save-loop") {
        for (qint64 n = 0;; ++n) {
            clock.step();
            if (n % 3 == 0 || store.items().size() < 50) {
                store.add({VantleCandidate{u"https://example.com/%1"_s.arg(n), u"Item %1"_s.arg(n),
                                           VantleKind::Web, QByteArray(300, 'b')}},
                          {u"Work/Research"_s}, u"notes"_s.repeated(20), std::nullopt, false);
            } else if (auto item = randomItem()) {
                item->name = u"Edited %1"_s.arg(n);
                store.update(*item);
            }
            // Every change reaches the file before the next one.
            store.flush();
        }
    }

    if (mode != u"random" || args.size() < 9) {
        std::fprintf(stderr, "unknown mode or missing arguments\n");
        return 2;
    }
    const int count = args[3].toInt();
    QFile log(args[6]);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 3;
    const QString barrier = args[7];
    const QString dump = args[8];

    for (int n = 0; n < count; ++n) {
        clock.step();
        const int pick = int(random.bounded(10));
        // The date the store gave the change.
        const auto stampOf = [&](const QUuid &id) {
            const std::optional<Vantle> now = store.vantle(id);
            return (now ? now->modifiedAt : store.library().deleted.value(id))
                .toString(Qt::ISODate);
        };
        if (pick < 4 || store.items().size() < 5) {
            const QString name = u"p%1-add-%2"_s.arg(processIndex).arg(n);
            const Vantle added = store
                                     .add({VantleCandidate{u"https://example.com/"_s + name, name,
                                                           VantleKind::Web, std::nullopt}},
                                          {}, {}, std::nullopt, false)
                                     .first();
            logLine(log, {{u"op"_s, u"edit"_s},
                          {u"id"_s, added.id.toString()},
                          {u"name"_s, name},
                          {u"at"_s, stampOf(added.id)}});
        } else if (pick < 7) {
            Vantle item = *randomItem();
            item.name = u"p%1-edit-%2"_s.arg(processIndex).arg(n);
            store.update(item);
            logLine(log, {{u"op"_s, u"edit"_s},
                          {u"id"_s, item.id.toString()},
                          {u"name"_s, item.name},
                          {u"at"_s, stampOf(item.id)}});
        } else if (pick < 8) {
            const Vantle item = *randomItem();
            store.recordOpen(item.id);
            logLine(log, {{u"op"_s, u"edit"_s},
                          {u"id"_s, item.id.toString()},
                          {u"name"_s, item.name},
                          {u"at"_s, stampOf(item.id)}});
        } else {
            const Vantle item = *randomItem();
            store.deleteVantle(item.id);
            logLine(log, {{u"op"_s, u"delete"_s},
                          {u"id"_s, item.id.toString()},
                          {u"at"_s, stampOf(item.id)}});
        }
        // Let the poll timer see the other process's writes now and then.
        if (random.bounded(3) == 0) {
            QThread::msleep(random.bounded(4));
            QCoreApplication::processEvents();
        }
    }

    const auto signal = [&](const QString &name) {
        QFile(barrier + u'/' + name).open(QIODevice::WriteOnly);
    };
    const auto waitFor = [&](const QString &name) {
        while (!QFile::exists(barrier + u'/' + name)) {
            QThread::msleep(10);
            QCoreApplication::processEvents();
        }
    };
    const QString index = QString::number(processIndex);
    // Ready means done: the last change of the random phase is written.
    store.flush();
    signal(u"ready-"_s + index);
    waitFor(u"go-save-"_s + index);
    store.save();
    store.flush();
    signal(u"saved-"_s + index);
    waitFor(u"go-load-"_s + index);
    store.load(false, false);
    store.flush();
    JsonCodec codec;
    QFile out(dump);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 3;
    out.write(codec.encodeLibrary(store.library())->toByteArray());
    return 0;
}
