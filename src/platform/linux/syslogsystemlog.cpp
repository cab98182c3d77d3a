#include "platform/linux/syslogsystemlog.h"

#include <syslog.h>

void SyslogSystemLog::write(const QString &message)
{
    // The message goes in as an argument, never as the format.
    syslog(LOG_USER | LOG_NOTICE, "%s", message.toUtf8().constData());
}
