/*
 * Switches launch at login on and off by writing or deleting one autostart desktop entry. The file
 * is the only state: isEnabled reads it anew each time, so changes made outside the program are
 * seen.
 */
#include "platform/linux/autostartloginitems.h"

#include "core/support/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// Quotes an argument of an Exec line as the desktop entry specification asks.
QString quotedExecArgument(const QString &argument)
{
    QString escaped = argument;
    // The backslash has to come first; later it would double the backslashes just added for the
    // other characters.
    for (const QChar c : {u'\\', u'"', u'`', u'$'})
        escaped.replace(c, u"\\"_s + c);
    // A single percent sign starts a field code in an Exec line, so it is doubled: /opt/50%/app
    // becomes "/opt/50%%/app".
    return u'"' + escaped.replace(u"%"_s, u"%%"_s) + u'"';
}

} // namespace

AutostartLoginItems::AutostartLoginItems(QString executable, QString entryPath)
    : m_executable(std::move(executable))
    , m_entryPath(entryPath.isEmpty()
                      ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                            u"/autostart/com.morvane.Dodazev.desktop"_s
                      : std::move(entryPath))
{}

bool AutostartLoginItems::isEnabled() const
{
    QFile file(m_entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An entry the user disabled in the desktop's settings does not count.
    const QByteArray content = file.readAll();
    // The leading newline ties each match to the start of a line, so the same text inside another
    // value does not count.
    return !content.contains("\nHidden=true") &&
           !content.contains("\nX-GNOME-Autostart-enabled=false");
}

std::optional<QString> AutostartLoginItems::setEnabled(bool enabled)
{
    if (!enabled) {
        // An entry that is already gone counts as success.
        if (QFile::exists(m_entryPath) && !QFile::remove(m_entryPath))
            return u"The autostart entry “%1” could not be removed."_s.arg(m_entryPath);
        return std::nullopt;
    }
    if (!QDir().mkpath(QFileInfo(m_entryPath).absolutePath()))
        return u"The autostart folder “%1” could not be created."_s.arg(
            QFileInfo(m_entryPath).absolutePath());
    // The whole entry is written anew, so one the user had disabled loses its Hidden line and
    // counts as enabled again.
    const QString entry =
        u"[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Dodazev\n"
        "Comment=Keyboard-first launcher of saved destinations\n"
        "Exec=%1\n"
        "Icon=com.morvane.Dodazev\n"
        "X-GNOME-Autostart-enabled=true\n"_s.arg(quotedExecArgument(m_executable));
    return AtomicFile::write(m_entryPath, entry.toUtf8());
}
