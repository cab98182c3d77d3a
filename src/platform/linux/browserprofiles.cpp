/*
 * Lists the bookmark files of the known browsers below one home folder. find works out the base
 * folders from the home and the environment, then has findFirefox or findChromium probe each one.
 * Both pass what they find to a single Found, which drops a file already listed, so the order of
 * the two tables decides which label a shared file keeps. The bookmark files themselves are not
 * opened here, just the index files beside them. A missing index hides a Firefox base altogether,
 * while a Chromium base merely loses its display names.
 */
#include "platform/linux/browserprofiles.h"

#include "core/support/atomicfile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Small files only: a profiles.ini or a Local State larger than this is not one.
constexpr qint64 largestIndexFile = 16 * 1024 * 1024;

// Never waits on a pipe or a device in the file's place.
QByteArray readSmall(const QString &path)
{
    // A failed read comes back as empty bytes, the same as an empty file. Both callers cope with
    // that: the INI parser then yields no sections and the JSON parser an empty object.
    const AtomicFile::Contents contents = AtomicFile::read(path, 0, largestIndexFile);
    return contents.outcome == AtomicFile::Contents::Outcome::Read ? contents.bytes : QByteArray();
}

QString configHome(const QString &home, const QProcessEnvironment &environment)
{
    // An unset variable reads as an empty string, which is not an absolute path, so unset and
    // relative values both fall back to .config in the home.
    const QString xdg = environment.value(u"XDG_CONFIG_HOME"_s);
    return QDir::isAbsolutePath(xdg) ? xdg : home + u"/.config"_s;
}

struct Found {
    QList<BookmarkSource> sources;
    QSet<QString> seen;

    void add(BookmarkSource source)
    {
        // The canonical path has its symbolic links resolved, so one file reached through two
        // bases has one key: if one Firefox folder is a link to the other, the base searched first
        // wins. The path is empty when the file no longer exists, and such a source is dropped.
        const QString key = QFileInfo(source.path).canonicalFilePath();
        if (key.isEmpty() || seen.contains(key))
            return;
        seen.insert(key);
        sources.append(std::move(source));
    }
};

void findFirefox(const QString &base, const QString &browser, Found &found)
{
    const QByteArray ini = readSmall(base + u"/profiles.ini"_s);
    for (const auto &[section, keys] : BrowserProfiles::iniSections(ini)) {
        // Sections such as [General] describe no profile, and one without a Path leads nowhere.
        if (!section.startsWith(u"Profile"_s) || !keys.contains(u"Path"_s))
            continue;
        const QString path = keys.value(u"Path"_s);
        // With base B, "Path=abc.default" gives B/abc.default, also when IsRelative is missing.
        // Any value other than 1 takes Path as it stands.
        const QString folder =
            keys.value(u"IsRelative"_s, u"1"_s) == u"1" ? base + u'/' + path : path;
        const QString places = folder + u"/places.sqlite"_s;
        // A profile can be listed in the index without having a database yet.
        if (!QFileInfo(places).isFile())
            continue;
        found.add({BookmarkSource::Format::FirefoxPlaces, browser,
                   keys.value(u"Name"_s, QFileInfo(folder).fileName()), places});
    }
}

QString chromiumProfileName(const QJsonObject &infoCache, const QString &folder)
{
    // A missing step in the lookup yields an empty value instead of an error, so a profile unknown
    // to the index is shown under its folder name, such as "Profile 1".
    const QString name = infoCache.value(folder).toObject().value(u"name"_s).toString();
    return name.isEmpty() ? folder : name;
}

void findChromium(const QString &userData, const QString &browser, Found &found)
{
    const QDir dir(userData);
    if (!dir.exists())
        return;
    // Unparsable or empty bytes give a document whose object is empty, and so does each missing
    // level below it. The chain therefore needs no checks, and infoCache is simply empty.
    const QJsonObject infoCache = QJsonDocument::fromJson(readSmall(userData + u"/Local State"_s))
                                      .object()
                                      .value(u"profile"_s)
                                      .toObject()
                                      .value(u"info_cache"_s)
                                      .toObject();
    // The pattern does not match "Default", which is put in front by hand and need not exist: the
    // file test in the loop weeds it out. The order is by text, so "Profile 10" comes before
    // "Profile 2".
    QStringList folders = dir.entryList({u"Profile *"_s}, QDir::Dirs, QDir::Name);
    folders.prepend(u"Default"_s);
    for (const QString &folder : std::as_const(folders)) {
        const QString bookmarks = userData + u'/' + folder + u"/Bookmarks"_s;
        if (QFileInfo(bookmarks).isFile())
            found.add({BookmarkSource::Format::ChromiumJson, browser,
                       chromiumProfileName(infoCache, folder), bookmarks});
    }
}

} // namespace

// Sections are kept as a list, so two with the same name stay two entries. Within a section a
// repeated key keeps its last value.
QList<std::pair<QString, QHash<QString, QString>>>
BrowserProfiles::iniSections(const QByteArray &text)
{
    QList<std::pair<QString, QHash<QString, QString>>> sections;
    for (const QByteArray &rawLine : text.split('\n')) {
        // Trimming also removes the carriage return that a file with CRLF line ends leaves after
        // the split.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        // Both brackets together mean at least two characters, so the length below cannot be
        // negative: "[Profile0]" has ten and gives the eight of "Profile0".
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.append({line.sliced(1, line.size() - 2), {}});
            continue;
        }
        // The first equals sign divides the line, so "Path=a=b" has the value "a=b". Lines with no
        // key before the sign, and keys ahead of the first section, are dropped.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !sections.isEmpty())
            sections.last().second.insert(line.left(equals).trimmed(),
                                          line.sliced(equals + 1).trimmed());
    }
    return sections;
}

QList<BookmarkSource> BrowserProfiles::find(const QString &home,
                                            const QProcessEnvironment &environment)
{
    Found found;
    const QString config = configHome(home, environment);
    const QString flatpak = home + u"/.var/app/"_s;
    const QString snap = home + u"/snap/"_s;

    const QList<std::pair<QString, QString>> firefox{
        {config + u"/mozilla/firefox"_s, u"Firefox"_s},
        {home + u"/.mozilla/firefox"_s, u"Firefox"_s},
        {flatpak + u"org.mozilla.firefox/.mozilla/firefox"_s, u"Firefox (Flatpak)"_s},
        {flatpak + u"org.mozilla.firefox/config/mozilla/firefox"_s, u"Firefox (Flatpak)"_s},
        {snap + u"firefox/common/.mozilla/firefox"_s, u"Firefox (Snap)"_s},
        {snap + u"firefox/common/.config/mozilla/firefox"_s, u"Firefox (Snap)"_s},
    };
    for (const auto &[base, browser] : firefox)
        findFirefox(base, browser, found);

    // This variable replaces the configuration folder for the Chromium family alone, and just for
    // the unsandboxed entries: the Flatpak and Snap paths are built from the home.
    QString chromeConfig = environment.value(u"CHROME_CONFIG_HOME"_s);
    if (!QDir::isAbsolutePath(chromeConfig))
        chromeConfig = config;
    const QList<std::pair<QString, QString>> chromium{
        {chromeConfig + u"/chromium"_s, u"Chromium"_s},
        {chromeConfig + u"/google-chrome"_s, u"Google Chrome"_s},
        {chromeConfig + u"/google-chrome-beta"_s, u"Google Chrome Beta"_s},
        {chromeConfig + u"/google-chrome-unstable"_s, u"Google Chrome Dev"_s},
        {chromeConfig + u"/BraveSoftware/Brave-Browser"_s, u"Brave"_s},
        {chromeConfig + u"/vivaldi"_s, u"Vivaldi"_s},
        {chromeConfig + u"/microsoft-edge"_s, u"Microsoft Edge"_s},
        {flatpak + u"org.chromium.Chromium/config/chromium"_s, u"Chromium (Flatpak)"_s},
        {flatpak + u"com.google.Chrome/config/google-chrome"_s, u"Google Chrome (Flatpak)"_s},
        {flatpak + u"com.brave.Browser/config/BraveSoftware/Brave-Browser"_s, u"Brave (Flatpak)"_s},
        {flatpak + u"com.vivaldi.Vivaldi/config/vivaldi"_s, u"Vivaldi (Flatpak)"_s},
        {flatpak + u"com.microsoft.Edge/config/microsoft-edge"_s, u"Microsoft Edge (Flatpak)"_s},
        {snap + u"chromium/common/chromium"_s, u"Chromium (Snap)"_s},
        {snap + u"brave/current/.config/BraveSoftware/Brave-Browser"_s, u"Brave (Snap)"_s},
    };
    for (const auto &[userData, browser] : chromium)
        findChromium(userData, browser, found);
    return found.sources;
}
