#include "core/destinations/desktopentry.h"

#include "core/support/atomicfile.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The escapes of a string value: \s \n \t \r \\.
QString unescaped(const QByteArray &value)
{
    QString result;
    const QString text = QString::fromUtf8(value);
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        switch (text[++i].unicode()) {
        case u's': result += u' '; break;
        case u'n': result += u'\n'; break;
        case u't': result += u'\t'; break;
        case u'r': result += u'\r'; break;
        default: result += text[i]; break;
        }
    }
    return result;
}

// The locale keys to look for, best match first (lang_COUNTRY@MODIFIER,
// lang_COUNTRY, lang@MODIFIER, lang), then the plain key.
QStringList localeSuffixes(const QString &locale)
{
    QString rest = locale;
    QString modifier;
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.sliced(at);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    QString country;
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        country = rest.sliced(underscore);
        rest.truncate(underscore);
    }
    QStringList result;
    if (rest.isEmpty() || rest == u"C" || rest == u"POSIX")
        return result;
    if (!country.isEmpty() && !modifier.isEmpty())
        result << rest + country + modifier;
    if (!country.isEmpty())
        result << rest + country;
    if (!modifier.isEmpty())
        result << rest + modifier;
    result << rest;
    return result;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray &bytes, const QString &locale)
{
    const QStringList suffixes = localeSuffixes(locale);
    qsizetype bestName = suffixes.size() + 1; // the rank of the name kept; lower is better
    bool found = false;
    bool inMainGroup = false;
    DesktopEntry entry;
    for (const QByteArray &line : bytes.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[')) {
            // Only the main group is read, wherever it is (GIO, which starts
            // the entry, takes it wherever it is too); its first one counts.
            if (found && inMainGroup)
                break;
            inMainGroup = trimmed == "[Desktop Entry]";
            found = found || inMainGroup;
            continue;
        }
        const qsizetype equals = trimmed.indexOf('=');
        if (!inMainGroup || equals <= 0)
            continue;
        const QByteArray key = trimmed.first(equals).trimmed();
        const QByteArray value = trimmed.sliced(equals + 1).trimmed();
        if (key == "Type") {
            entry.type = unescaped(value);
        } else if (key == "Icon") {
            entry.icon = unescaped(value);
        } else if (key == "Hidden") {
            // A deleted entry; NoDisplay only keeps one out of menus.
            entry.hidden = value == "true";
        } else if (key == "Name" && bestName > suffixes.size()) {
            entry.name = unescaped(value);
            bestName = suffixes.size();
        } else if (key.startsWith("Name[") && key.endsWith(']')) {
            const QString suffix = QString::fromUtf8(key.sliced(5).chopped(1));
            const qsizetype rank = suffixes.indexOf(suffix);
            if (rank >= 0 && rank < bestName) {
                entry.name = unescaped(value);
                bestName = rank;
            }
        }
    }
    if (!found)
        return std::nullopt;
    // A name is one line: line breaks and tabs written as escapes are spaces.
    for (QChar &c : entry.name) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    entry.name = entry.name.simplified();
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString &path, const QString &locale)
{
    const AtomicFile::Contents contents = AtomicFile::read(path, 0, maximumSize);
    if (contents.outcome != AtomicFile::Contents::Outcome::Read)
        return std::nullopt;
    return parse(contents.bytes, locale);
}

QString DesktopEntry::messagesLocale()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}
