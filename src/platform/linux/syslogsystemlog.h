#pragma once

#include "core/ports/systemlog.h"

// The system log through syslog(3), as "dodazev", at notice level.
class SyslogSystemLog : public SystemLog {
public:
    void write(const QString &message) override;
};
