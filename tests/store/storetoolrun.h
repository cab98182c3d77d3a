#pragma once

#include "store/libraryfiles.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTest>

#include <memory>

// Runs of the store tool (tests/tools/storetool.cpp) as computers sharing a
// library, and the check of what they leave behind.
namespace StoreToolRun {

// A process of the store tool with a home of its own.
inline std::unique_ptr<QProcess> start(const QString &home, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(STORETOOL_BINARY), arguments);
    return process;
}

// id -> name, for comparing libraries whatever their order.
inline QMap<QString, QString> contents(const VantleLibrary &library)
{
    QMap<QString, QString> result;
    for (const Vantle &v : library.items)
        result.insert(v.id.toString(), v.name);
    return result;
}

// Replays the tools' logs (and the Vantles there were before them): per id the
// last event by time decides what must remain, under which name. `final` must
// hold exactly those.
inline void checkAgainstLogs(const QMap<QString, QString> &final, const QStringList &logs,
                             const QList<Vantle> &before = {})
{
    struct Event {
        QDateTime at;
        bool deleted;
        QString name;
    };
    QHash<QString, Event> latest;
    for (const Vantle &v : before)
        latest.insert(v.id.toString(), Event{v.modifiedAt, false, v.name});
    for (const QString &path : logs) {
        QFile log(path);
        QVERIFY(log.open(QIODevice::ReadOnly));
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            const Event event{
                QDateTime::fromString(entry[QStringLiteral("at")].toString(), Qt::ISODate),
                entry[QStringLiteral("op")].toString() == u"delete",
                entry[QStringLiteral("name")].toString()};
            const QString id = entry[QStringLiteral("id")].toString();
            if (!latest.contains(id) || event.at > latest[id].at)
                latest.insert(id, event);
        }
    }
    QVERIFY(!final.isEmpty());
    int survivors = 0;
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        if (it->deleted) {
            QVERIFY2(!final.contains(it.key()), qPrintable(it.key()));
        } else {
            ++survivors;
            QCOMPARE(final.value(it.key()), it->name);
        }
    }
    QCOMPARE(final.size(), survivors);
}

} // namespace StoreToolRun
