#pragma once

#include "platform/memorydefaultsstore.h"

// The per-user settings as one JSON file (normally
// $XDG_CONFIG_HOME/Morvane/Dodazev/preferences.json), rewritten atomically
// after every change. Each value keeps its type: {"key": {"bool": true}}.
//
// A file that cannot be read is moved aside (preferences.unreadable-<time>.json)
// and the settings start empty: never lost, never silently overwritten.
class JsonDefaultsStore : public MemoryDefaultsStore {
public:
    explicit JsonDefaultsStore(QString path);

    // The standard location under XDG_CONFIG_HOME.
    static QString standardPath();

    // Where an unreadable file was moved, if that happened when opening.
    QString setAsidePath() const { return m_setAsidePath; }
    // The last write error, empty after a successful write.
    QString writeError() const { return m_writeError; }

protected:
    void changedValues() override;

private:
    void read();

    QString m_path;
    QString m_setAsidePath;
    // False when an unreadable file could not be moved aside: it is never
    // written over.
    bool m_writable = true;
    QString m_writeError;
};
