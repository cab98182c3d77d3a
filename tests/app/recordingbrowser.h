#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

// A home of its own for the program under test, whose default browser
// records every address it is asked to open, one a line.
class RecordingBrowser {
public:
    explicit RecordingBrowser(const QTemporaryDir &home)
        : m_home(home)
    {}

    QString path(const QString &relative) const { return m_home.filePath(relative); }

    bool write(const QString &relative, const QByteArray &text, bool executable = false) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
        file.close();
        return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    // The browser, its desktop entry and the default that names it for https.
    bool install() const
    {
        return write(QStringLiteral("bin/browser"),
                     "#!/bin/sh\necho \"$*\" >> '" + path(QStringLiteral("opened.log")).toUtf8() +
                         "'\n",
                     true) &&
               write(QStringLiteral("data/applications/recorder.desktop"),
                     "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" +
                         path(QStringLiteral("bin/browser")).toUtf8() +
                         " %u\nMimeType=x-scheme-handler/https;\n") &&
               write(QStringLiteral("config/mimeapps.list"),
                     "[Default Applications]\nx-scheme-handler/https=recorder.desktop\n");
    }

    // The program's environment: this home, its XDG folders and the browser.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        env.insert(QStringLiteral("BROWSER"), path(QStringLiteral("bin/browser")));
        return env;
    }

    QStringList opened() const
    {
        QFile file(path(QStringLiteral("opened.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    const QTemporaryDir &m_home;
};
