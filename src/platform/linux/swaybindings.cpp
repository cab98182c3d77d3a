#include "platform/linux/swaybindings.h"

#include "core/support/textunits.h"
#include "platform/linux/macoskeymap.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace SwayBindings {

namespace {

// sway's name for a combination: modifiers, then the key's keysym name.
QString combination(const KeyboardShortcut &shortcut)
{
    const QString name = MacOSKeyMap::keysymName(shortcut.keyCode);
    if (name.isEmpty())
        return QString();
    QStringList parts;
    if (shortcut.modifiers & CarbonModifier::Control)
        parts << u"Mod4"_s;
    if (shortcut.modifiers & CarbonModifier::Command)
        parts << u"Ctrl"_s;
    if (shortcut.modifiers & CarbonModifier::Option)
        parts << u"Mod1"_s;
    if (shortcut.modifiers & CarbonModifier::Shift)
        parts << u"Shift"_s;
    parts << name;
    return parts.join(u'+');
}

// A word for sh -c: in single quotes, each quote closed, escaped and opened
// again.
QString shellWord(const QString &word)
{
    QString quoted = word;
    quoted.replace(u"'"_s, u"'\\''"_s);
    return u"'"_s + quoted + u"'"_s;
}

// Text that stays a comment: one line, no control characters.
QString commentText(const QString &text)
{
    QString line;
    for (const QChar c : TextUnits::boundedPrefix(text, 60)) {
        line += (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                 c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                    ? u' '
                    : c;
    }
    return line;
}

} // namespace

QString text(const QList<DesktopBinding> &bindings, const QString &executable)
{
    QString text =
        u"# Dodazev's shortcuts and windows, written by Dodazev. Read by the line\n"
        u"#   %1\n"
        u"# in the sway configuration; changed in Dodazev's settings.\n"_s.arg(includeLine());
    for (const DesktopBinding &binding : bindings) {
        const QString keys = combination(binding.shortcut);
        if (keys.isEmpty())
            continue;
        QString command = shellWord(executable) + u" --action "_s + binding.action;
        if (!binding.parameter.isEmpty())
            command += u' ' + shellWord(binding.parameter);
        text += u"# "_s + commentText(binding.what) + u'\n';
        text += u"bindsym "_s + keys + u" exec "_s + command + u'\n';
    }
    text += u"# The shelf floats, without a border, at the top of the screen; the other\n"
            u"# windows float.\n"
            u"for_window [app_id=\"com.morvane.Dodazev\"] floating enable\n"
            u"for_window [app_id=\"com.morvane.Dodazev\" title=\"^Dodazev$\"] border none, "
            u"move position center, move up 160 px\n"_s;
    return text;
}

QString snippetPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/sway/config.d/dodazev"_s;
}

QString includeLine()
{
    QString folder = QFileInfo(snippetPath()).path();
    const QString home = QDir::homePath();
    if (folder.startsWith(home + u'/'))
        folder = u"~"_s + folder.mid(home.size());
    return u"include "_s + folder + u"/*"_s;
}

bool isSwaySession()
{
    return !qEnvironmentVariableIsEmpty("SWAYSOCK");
}

} // namespace SwayBindings
