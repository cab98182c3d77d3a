/*
 * Brings a path to one form by text alone: the tilde is expanded first, then the result is
 * cleaned, so symbolic links are not looked at.
 */
#include "core/support/paths.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Paths {

QString expandTilde(const QString &path)
{
    if (!path.startsWith(u'~'))
        return path;
    const qsizetype slash = path.indexOf(u'/');
    // For "~ann/x" the slash is at 4 and mid(1, 3) gives "ann"; without a slash, -1 takes the
    // rest.
    const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
    QString home;
    if (user.isEmpty()) {
        home = QDir::homePath();
    } else {
        const QByteArray name = user.toLocal8Bit();
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
        passwd entry{};
        passwd *found = nullptr;
        if (getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
            !found)
            return path;
        home = QFile::decodeName(found->pw_dir);
    }
    if (slash < 0)
        return home;
    // With a home of "/", "~/x" would otherwise become "//x".
    if (home.endsWith(u'/'))
        home.chop(1);
    return home + path.mid(slash);
}

QString standardized(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(expandTilde(path));
}

} // namespace Paths
