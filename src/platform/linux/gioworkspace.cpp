/*
 * Opens URLs, desktop entries and folders through GIO, D-Bus and a terminal process. Failures come
 * back as a plain false, without the reason. launch is the strict path: it opens the entry once
 * and does its checks and its reading on that one descriptor. reveal returns before the file
 * manager has answered and falls back to opening the folder.
 */
#include "platform/linux/gioworkspace.h"

#include "core/destinations/desktopentry.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes ownership of the error, which may be null, and reduces the outcome to a bool.
bool finish(gboolean launched, GError *error)
{
    if (error)
        g_error_free(error);
    return launched;
}

} // namespace

bool GioWorkspace::open(const QUrl &url)
{
    GError *error = nullptr;
    const QByteArray uri = url.toEncoded();
    return finish(g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error), error);
}

bool GioWorkspace::open(const QUrl &url, const QString &applicationPath)
{
    GDesktopAppInfo *info =
        g_desktop_app_info_new_from_filename(applicationPath.toUtf8().constData());
    // A desktop file that cannot be loaded falls back to the default application for the URL.
    if (!info)
        return open(url);
    const QByteArray uri = url.toEncoded();
    // The list borrows the bytes of uri, which must outlive the launch. g_list_free then releases
    // the list nodes and not the text.
    GList *uris = g_list_append(nullptr, const_cast<char *>(uri.constData()));
    GError *error = nullptr;
    const gboolean launched = g_app_info_launch_uris(G_APP_INFO(info), uris, nullptr, &error);
    g_list_free(uris);
    g_object_unref(info);
    return finish(launched, error);
}

bool GioWorkspace::launch(const QString &desktopFile)
{
    // An entry runs its Exec line: it is started only when the desktop would
    // start it too (an installed application, in an applications folder, or a
    // launcher this user marked executable), and never when another user
    // could have written it. The file checked is the file read.
    const QString canonical = QFileInfo(desktopFile).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    // O_NOFOLLOW refuses a link put at the end of the path after it was resolved, O_NONBLOCK keeps
    // a pipe from blocking the open, and O_CLOEXEC keeps the descriptor from started programs.
    const int fd = ::open(QFile::encodeName(canonical).constData(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat status {};
    // fstat describes the opened file, whatever the path now names. The owner must be this user or
    // root, and nobody else may have write permission: mode 0644 passes, 0664 does not.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        (status.st_uid != ::getuid() && status.st_uid != 0) ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0 || status.st_size > DesktopEntry::maximumSize)
        return false;
    // An entry with mode 0644 is accepted just from an applications folder, one with 0744 from
    // anywhere.
    if ((status.st_mode & S_IXUSR) == 0 && !isInstalled(canonical))
        return false;
    QFile file;
    // The scope guard closes the descriptor, so QFile must not close it as well.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    const QByteArray bytes = file.read(DesktopEntry::maximumSize);

    GKeyFile *keys = g_key_file_new();
    GError *error = nullptr;
    GDesktopAppInfo *info = nullptr;
    if (g_key_file_load_from_data(keys, bytes.constData(), gsize(bytes.size()), G_KEY_FILE_NONE,
                                  &error))
        info = g_desktop_app_info_new_from_keyfile(keys);
    g_key_file_unref(keys);
    // Unparsable data leaves an error to free. Well-formed data that GIO does not accept as an
    // application leaves none, and finish handles both.
    if (!info)
        return finish(false, error);
    const gboolean launched = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    g_object_unref(info);
    return finish(launched, error);
}

bool GioWorkspace::isInstalled(const QString &canonicalPath)
{
    for (const QString &folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        // The folder is resolved like the path it is compared with, or a linked folder would not
        // match. The added slash keeps /usr/share/applications-old from passing as
        // /usr/share/applications.
        const QString applications = QFileInfo(folder).canonicalFilePath();
        if (!applications.isEmpty() && canonicalPath.startsWith(applications + u'/'))
            return true;
    }
    return false;
}

void GioWorkspace::reveal(const QUrl &item)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(item.toLocalFile()).absolutePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        open(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromUtf8(item.toEncoded())} << QString();
    // The watcher has no parent and deletes itself in its handler, which uses a GioWorkspace of
    // its own, so the answer does not depend on this object still existing.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher,
        [folder](QDBusPendingCallWatcher *answered) {
            // A file manager that is slow to answer may still show
            // the item: only its absence opens the folder.
            const QDBusError::ErrorType error = answered->error().type();
            if (error == QDBusError::ServiceUnknown || error == QDBusError::UnknownObject ||
                error == QDBusError::UnknownMethod || error == QDBusError::UnknownInterface)
                GioWorkspace().open(folder);
            answered->deleteLater();
        });
}

bool GioWorkspace::openInTerminal(const QUrl &folder)
{
    QString terminal = qEnvironmentVariable("TERMINAL");
    if (terminal.isEmpty())
        terminal = QStringLiteral("x-terminal-emulator");
    // TERMINAL is taken as one program name or path and is not split into arguments.
    const QString program = QStandardPaths::findExecutable(terminal);
    if (program.isEmpty())
        return false;
    // The folder is the working directory, never an argument a shell could read.
    return QProcess::startDetached(program, {}, folder.toLocalFile());
}
