#include "platform/linux/swaybindings.h"

#include "core/support/textunits.h"
#include "platform/linux/macoskeymap.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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

// The program as the exec line names it. sway replaces variables and
// undoes escapes in a binding's command before the shell sees it, twice:
// only a path of plain characters is written as it is; any other is left to
// the shell's search for "dodazev".
QString programWord(const QString &executable)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9/._+@-]+$"_s);
    return plain.match(executable).hasMatch() ? executable : u"dodazev"_s;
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
        QString command = programWord(executable) + u" --action "_s + binding.action;
        // A parameter is a Vantle's id: letters, digits and dashes.
        if (!binding.parameter.isEmpty())
            command += u' ' + binding.parameter;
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
