#pragma once

#include <QJsonDocument>
#include <QProcess>
#include <QString>

#include <memory>

// One Syncthing instance of the test: its own home, key and configuration, a
// folder shared with its peer over 127.0.0.1 only (no discovery, relays,
// announcements or usage reports), and its REST interface for pausing and
// asking how far syncing is.
class SyncthingPeer {
public:
    // Makes the home and the key; the device ID is known from then on.
    explicit SyncthingPeer(const QString &home);
    ~SyncthingPeer();

    const QString &deviceID() const { return m_deviceID; }
    const QString &folder() const { return m_folder; }
    bool isValid() const { return !m_deviceID.isEmpty(); }

    // Writes the configuration that shares the folder with `peer`, and starts.
    bool start(const SyncthingPeer &peer);
    void stop();

    void setPaused(bool paused);
    // The folder is scanned, nothing is left to fetch from the peer, and the
    // peer has everything of ours.
    bool isInSync(const SyncthingPeer &peer);
    bool isConnected(const SyncthingPeer &peer);

private:
    QJsonDocument request(const QByteArray &verb, const QString &path, const QByteArray &body = {});

    QString m_home;
    QString m_folder;
    QString m_deviceID;
    QString m_apiKey;
    quint16 m_listenPort = 0;
    quint16 m_guiPort = 0;
    std::unique_ptr<QProcess> m_process;
};
