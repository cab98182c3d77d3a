#pragma once

#include "app/recordingbrowser.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The command-line tests' world: a home whose browser records what it opens,
// a library made there, the real binary run in it, and the program started
// and stopped on the test's session bus.
class CommandLineFixture : public QObject {
protected:
    QTemporaryDir m_dir;
    RecordingBrowser m_home{m_dir};
    QProcess m_program;
    QByteArray m_fixture;
    // Placeholders of the table: the fixture's ids and its folder.
    QHash<QString, QString> m_names;

    struct Outcome {
        int status = -1;
        QString out;
        QString err;
    };

    // With a program running, the command's own data and settings folders
    // cannot be made: an answer can only come from the program.
    bool m_onlyThroughTheProgram = false;

    // A command's environment: the home's, without folders of its own when
    // only the program may answer.
    QProcessEnvironment commandEnvironment() const
    {
        QProcessEnvironment env = m_home.environment();
        if (m_onlyThroughTheProgram) {
            env.insert(QStringLiteral("XDG_DATA_HOME"),
                       m_home.path(QStringLiteral("opened.log/data")));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       m_home.path(QStringLiteral("opened.log/config")));
        }
        return env;
    }

    Outcome dodazev(const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(commandEnvironment());
        process.setWorkingDirectory(m_home.path(QStringLiteral("home")));
        process.start(QStringLiteral(DODAZEV_BINARY), arguments);
        if (!process.waitForFinished(20000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString dataPath() const
    {
        return m_home.path(QStringLiteral("data/Morvane/Dodazev/Dodazev.json"));
    }
    QByteArray dataFile() const
    {
        QFile file(dataPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The Vantles of a data file; the program writes its settings into it too.
    static QJsonValue items(const QByteArray &file)
    {
        return QJsonDocument::fromJson(file).object().value(QStringLiteral("items"));
    }

    QString filled(QString text) const
    {
        for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
            text.replace(it.key(), it.value());
        return text;
    }
    QStringList filled(QStringList texts) const
    {
        for (QString &text : texts)
            text = filled(text);
        return texts;
    }

    static bool running()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("com.morvane.Dodazev"));
    }

    void startProgram()
    {
        m_program.setProcessEnvironment(m_home.environment());
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(QStringLiteral(DODAZEV_BINARY), {});
        QVERIFY(m_program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(running(), 15000);
    }

    void stopProgram()
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        m_program.terminate();
        QVERIFY(m_program.waitForFinished(10000));
        QTRY_VERIFY(!running());
    }

    void restoreFixture()
    {
        // A file, always there: the recording browser appends to it.
        QFile log(m_home.path(QStringLiteral("opened.log")));
        QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        log.close();
        QFile file(dataPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(m_fixture), m_fixture.size());
    }
};
