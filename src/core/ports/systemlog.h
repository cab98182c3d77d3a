#pragma once

#include <QString>

// The system log.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(const QString &message) = 0;
};
