#pragma once

#include "platform/memorydefaultsstore.h"

#include <QMutex>
#include <QObject>

#include <memory>

class SerialQueue;

// The per-user settings as one JSON file (normally
// $XDG_CONFIG_HOME/Morvane/Dodazev/preferences.json), rewritten atomically
// after every change. Each value keeps its type: {"key": {"bool": true}}.
//
// The values change at once; the file is written on a worker thread, once for
// all the changes made in one turn of the event loop (applying the settings
// of another computer changes about thirty).
//
// A file that cannot be read is moved aside (preferences.unreadable-<time>.json)
// and the settings start empty: never lost, never silently overwritten.
class JsonDefaultsStore : public MemoryDefaultsStore {
public:
    explicit JsonDefaultsStore(QString path);
    // Writes what is pending.
    ~JsonDefaultsStore() override;

    // The standard location under XDG_CONFIG_HOME.
    static QString standardPath();

    // Where an unreadable file was moved, if that happened when opening.
    QString setAsidePath() const { return m_setAsidePath; }
    // Blocks until the changes made so far are in the file.
    void flush();
    // The last write error, empty after a successful write.
    QString writeError() const;
    // How many times the file was written.
    int writes() const;

protected:
    void changedValues() override;

private:
    void read();
    // Hands the values as they are now to the worker.
    void write();

    QString m_path;
    QString m_setAsidePath;
    // False when an unreadable file could not be moved aside: it is never
    // written over.
    bool m_writable = true;
    // A write is asked for at the end of this turn of the event loop.
    bool m_scheduled = false;
    QObject m_context;
    mutable QMutex m_resultMutex;
    QString m_writeError;
    int m_writes = 0;
    // Destroyed first: its jobs use the members above.
    std::unique_ptr<SerialQueue> m_queue;
};
