#pragma once

#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QTest>

// The websites of tests/tools/iconserver.py, each on a port of its own on
// 127.0.0.1, with the requests they answered.
class IconServer {
public:
    explicit IconServer(const QStringList &sites)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            QStringLiteral("python3"),
            QStringList{QStringLiteral(DODAZEV_SOURCE_DIR "/tests/tools/iconserver.py")} + sites);
        while (!m_ready && m_process.state() != QProcess::NotRunning) {
            if (!m_process.canReadLine())
                m_process.waitForReadyRead(1000);
            readLines();
        }
    }
    ~IconServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

    bool isReady() const { return m_ready; }
    // The site's address, as a Vantle's target.
    QString target(const QString &site) const
    {
        return QStringLiteral("http://127.0.0.1:%1/some/page?q=1").arg(m_ports.value(site));
    }
    // Requests answered so far, "<site> <path> <user agent>".
    const QStringList &log()
    {
        // A request's line is written before its answer: once the answer has
        // arrived, the line is in the pipe.
        while (m_process.waitForReadyRead(0)) {
        }
        readLines();
        return m_log;
    }
    qsizetype requests(const QString &site, const QString &path)
    {
        const QString prefix = site + u' ' + path + u' ';
        const QStringList &lines = log();
        return std::count_if(lines.cbegin(), lines.cend(),
                             [&](const QString &line) { return line.startsWith(prefix); });
    }

private:
    void readLines()
    {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line == u"ready") {
                m_ready = true;
            } else if (!m_ready) {
                const QStringList parts = line.split(u' ');
                m_ports.insert(parts.value(0), parts.value(1).toInt());
            } else {
                m_log.append(line);
            }
        }
    }

    QProcess m_process;
    QHash<QString, int> m_ports;
    QStringList m_log;
    bool m_ready = false;
};
