/*
 * Runs a real syncthing process as one side of a two-device pair on the local machine and drives
 * it over its REST interface. Construction prepares a home directory, ports and a device ID;
 * starting writes a configuration naming both sides and launches the program. Both peers must
 * therefore be constructed before either is started. The state queries and the pause switch go
 * through one blocking request helper, which needs the process to be running.
 */
#include "sync/syncthingpeer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString folderID = u"dodazev"_s;

// A port nobody listens on now.
quint16 freePort()
{
    // Port 0 lets the system choose; the number is free again once the server is destroyed on
    // return.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// The rest of the environment is inherited, so the program is still found through PATH while HOME
// points into the peer's own directory.
QProcessEnvironment environmentFor(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"STNOUPGRADE"_s, u"1"_s);
    environment.insert(u"STNODEFAULTFOLDER"_s, u"1"_s);
    return environment;
}

} // namespace

SyncthingPeer::SyncthingPeer(const QString &home)
    : m_home(home)
    , m_folder(home + u"/Sync"_s)
    , m_apiKey(QUuid::createUuid().toString(QUuid::Id128))
    , m_listenPort(freePort())
    , m_guiPort(freePort())
{
    // Syncthing won't sync a folder whose marker is missing; this path also creates the folder
    // itself.
    QDir().mkpath(m_folder + u"/.stfolder"_s);
    QProcess generate;
    generate.setProcessEnvironment(environmentFor(home));
    generate.setProcessChannelMode(QProcess::MergedChannels);
    generate.start(u"syncthing"_s, {u"generate"_s, u"--home="_s + home + u"/config"_s});
    if (!generate.waitForFinished(60000))
        return;
    // An ID is eight groups of seven characters joined by seven dashes: 8 * 7 + 7 = 63. Without a
    // match the ID stays empty.
    const QRegularExpression id(u"Device ID: ([A-Z0-9-]{63})"_s);
    const QRegularExpressionMatch match = id.match(QString::fromUtf8(generate.readAll()));
    if (match.hasMatch())
        m_deviceID = match.captured(1);
}

SyncthingPeer::~SyncthingPeer()
{
    stop();
}

// Replaces the generated configuration but keeps the keys beside it, which the device ID depends
// on. True means only that the process launched; the REST interface may not answer yet.
bool SyncthingPeer::start(const SyncthingPeer &peer)
{
    const auto device = [](const SyncthingPeer &p, const QString &name) {
        return uR"(<device id="%1" name="%2" compression="metadata"><address>tcp://127.0.0.1:%3</address></device>)"_s
            .arg(p.m_deviceID, name, QString::number(p.m_listenPort));
    };
    // All values go in through one arg call, so a percent sign in a path isn't taken for a later
    // placeholder. With discovery, relays and NAT off, the peers meet only at the loopback
    // addresses given here.
    const QString config = uR"(<configuration version="36">
  <folder id="%1" label="Dodazev" path="%2" type="sendreceive" rescanIntervalS="1" fsWatcherEnabled="true" fsWatcherDelayS="1">
    <device id="%3"></device>
    <device id="%4"></device>
    <maxConflicts>-1</maxConflicts>
    <markerName>.stfolder</markerName>
  </folder>
  %5
  %6
  <gui enabled="true" tls="false"><address>127.0.0.1:%7</address><apikey>%8</apikey></gui>
  <options>
    <listenAddress>tcp://127.0.0.1:%9</listenAddress>
    <globalAnnounceEnabled>false</globalAnnounceEnabled>
    <localAnnounceEnabled>false</localAnnounceEnabled>
    <relaysEnabled>false</relaysEnabled>
    <natEnabled>false</natEnabled>
    <urAccepted>-1</urAccepted>
    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
    <startBrowser>false</startBrowser>
    <crashReportingEnabled>false</crashReportingEnabled>
    <reconnectionIntervalS>1</reconnectionIntervalS>
  </options>
</configuration>
)"_s.arg(folderID, m_folder, m_deviceID, peer.m_deviceID, device(*this, u"self"_s),
         device(peer, u"peer"_s), QString::number(m_guiPort), m_apiKey,
         QString::number(m_listenPort));
    QFile file(m_home + u"/config/config.xml"_s);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(config.toUtf8());
    file.close();

    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(environmentFor(m_home));
    m_process->setStandardOutputFile(m_home + u"/syncthing.log"_s);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(u"syncthing"_s,
                     {u"serve"_s, u"--home="_s + m_home + u"/config"_s, u"--no-browser"_s,
                      u"--no-restart"_s, u"--no-default-folder"_s});
    return m_process->waitForStarted(30000);
}

void SyncthingPeer::stop()
{
    // Lets the destructor run after an explicit stop, or when nothing was started.
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(20000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

QJsonDocument SyncthingPeer::request(const QByteArray &verb, const QString &path,
                                     const QByteArray &body)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_guiPort).arg(path)));
    request.setRawHeader("X-API-Key", m_apiKey.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    // A stalled transfer is aborted after ten seconds, which also emits finished and so ends the
    // loop below.
    request.setTransferTimeout(10000);
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    // Any failure becomes a null document, which the queries below read as not connected or not in
    // sync.
    if (reply->error() != QNetworkReply::NoError)
        return {};
    return QJsonDocument::fromJson(reply->readAll());
}

void SyncthingPeer::setPaused(bool paused)
{
    request("PATCH", u"/rest/config/folders/"_s + folderID,
            paused ? R"({"paused": true})" : R"({"paused": false})");
}

bool SyncthingPeer::isConnected(const SyncthingPeer &peer)
{
    const QJsonObject connections = request("GET", u"/rest/system/connections"_s).object();
    return connections[u"connections"_s][peer.m_deviceID][u"connected"_s].toBool();
}

bool SyncthingPeer::isInSync(const SyncthingPeer &peer)
{
    const QJsonObject status = request("GET", u"/rest/db/status?folder="_s + folderID).object();
    // A missing count reads as -1, not 0, so an incomplete answer never passes as nothing left to
    // fetch.
    if (status[u"state"_s].toString() != u"idle" || status[u"needTotalItems"_s].toInt(-1) != 0)
        return false;
    // The status above covers what this side still needs; completion covers what the other device
    // still needs, as seen from here.
    const QJsonObject completion =
        request("GET", u"/rest/db/completion?folder=%1&device=%2"_s.arg(folderID, peer.m_deviceID))
            .object();
    return completion[u"completion"_s].toDouble() >= 100 &&
           completion[u"needItems"_s].toInt(-1) == 0;
}
