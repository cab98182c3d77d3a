/*
 * Provides global shortcuts on GNOME by writing custom keybindings into its settings; GNOME then
 * watches the keys and runs this program with the shortcut's id. Each id has its own settings path
 * under ownPrefix, which is how entries of this program are told from the user's. registerHotKey
 * compares accelerators in normalized form, first with those in m_held and then with GNOME's
 * settings, before it writes. setAllowed switches registration on or off and clears the program's
 * entries on each change.
 */
#include "platform/linux/gnomekeybindingshotkeysystem.h"

#include "core/shortcuts/keyboardshortcut.h"
#include "platform/linux/macoskeymap.h"

#include <QSet>

#include <gio/gio.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr char mediaKeys[] = "org.gnome.settings-daemon.plugins.media-keys";
constexpr char customSchema[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
// Settings paths must begin and end with a slash. ownPrefix is built from this string, so it has
// to stay defined after it.
const QString customFolder = u"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"_s;
const QString ownPrefix = customFolder + u"dodazev-"_s;
// Where GNOME's own shortcuts live.
constexpr const char *builtInSchemas[] = {
    "org.gnome.desktop.wm.keybindings", "org.gnome.shell.keybindings",
    "org.gnome.mutter.keybindings", "org.gnome.mutter.wayland.keybindings", mediaKeys};

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Settings = std::unique_ptr<GSettings, Unref>;

// g_settings_new aborts the program when a schema is not installed, so settings and custom ask
// here first and return null instead. TRUE extends the lookup to the parent schema sources.
bool hasSchema(const char *id)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    GSettingsSchema *schema = source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
    if (schema)
        g_settings_schema_unref(schema);
    return schema;
}

Settings settings(const char *id)
{
    return Settings(hasSchema(id) ? g_settings_new(id) : nullptr);
}

// The custom keybinding schema has no path of its own: the same three keys exist once per path, so
// the path must be given.
Settings custom(const QString &path)
{
    return Settings(hasSchema(customSchema)
                        ? g_settings_new_with_path(customSchema, path.toUtf8().constData())
                        : nullptr);
}

QStringList strings(GSettings *settings, const char *key)
{
    QStringList list;
    gchar **values = g_settings_get_strv(settings, key);
    for (gchar **value = values; value && *value; ++value)
        list << QString::fromUtf8(*value);
    g_strfreev(values);
    return list;
}

void setStrings(GSettings *settings, const char *key, const QStringList &list)
{
    // bytes owns the UTF-8 text that pointers refers to, so it must live until the call below. The
    // array ends with a null pointer, as the function expects.
    QList<QByteArray> bytes;
    QList<const gchar *> pointers;
    for (const QString &value : list)
        bytes << value.toUtf8();
    for (const QByteArray &value : std::as_const(bytes))
        pointers << value.constData();
    pointers << nullptr;
    g_settings_set_strv(settings, key, pointers.constData());
}

// An accelerator in one spelling: modifiers in a fixed order, the key's
// name as GNOME reads it (case does not matter for letters).
QString normalized(const QString &accelerator)
{
    // "<Shift><Primary>A" and "<Control><Shift>a" both become "ctrl+shift+a". The set also folds a
    // modifier named twice into one. The result is for comparing and is not written to the
    // settings.
    QSet<QString> modifiers;
    QString rest = accelerator;
    while (rest.startsWith(u'<')) {
        // A bracket that is never closed ends the loop and stays in the key part.
        const qsizetype end = rest.indexOf(u'>');
        if (end < 0)
            break;
        const QString name = rest.mid(1, end - 1).toLower();
        rest = rest.mid(end + 1);
        if (name == u"primary"_s || name == u"control"_s || name == u"ctrl"_s || name == u"ctl"_s)
            modifiers << u"ctrl"_s;
        else if (name == u"alt"_s || name == u"mod1"_s)
            modifiers << u"alt"_s;
        else if (name == u"super"_s || name == u"mod4"_s || name == u"meta"_s)
            modifiers << u"super"_s;
        else if (name == u"shift"_s)
            modifiers << u"shift"_s;
        else
            modifiers << name;
    }
    // A set has no fixed order, so the names are sorted before joining.
    QStringList ordered(modifiers.cbegin(), modifiers.cend());
    ordered.sort();
    return ordered.join(u'+') + u'+' + rest.toLower();
}

// A word for GLib's argument parser, in single quotes.
QString quoted(const QString &word)
{
    // A single quote cannot be escaped inside single quotes, so each one closes the quoting, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    QString text = word;
    text.replace(u"'"_s, u"'\\''"_s);
    return u"'"_s + text + u"'"_s;
}

} // namespace

bool GnomeKeybindingsHotKeySystem::isOffered()
{
    // The variable is a colon-separated list, such as "ubuntu:GNOME", so the parts are compared
    // and not the whole. Registration needs both schemas.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':').contains(u"GNOME"_s) &&
           hasSchema(mediaKeys) && hasSchema(customSchema);
}

GnomeKeybindingsHotKeySystem::GnomeKeybindingsHotKeySystem(QString executable)
    : m_executable(std::move(executable))
{}

GnomeKeybindingsHotKeySystem::~GnomeKeybindingsHotKeySystem()
{
    // The writes go to GNOME's settings service as they are made, without
    // waiting for it; at the end they are seen through.
    g_settings_sync();
}

QString GnomeKeybindingsHotKeySystem::pathFor(quint32 id)
{
    // Id 3 gives a path ending in "dodazev-3/". setAllowed reads the number back out of this form,
    // so the two must change together.
    return ownPrefix + QString::number(id) + u'/';
}

QStringList GnomeKeybindingsHotKeySystem::ownPaths()
{
    const Settings keys = settings(mediaKeys);
    QStringList own;
    if (!keys)
        return own;
    for (const QString &path : strings(keys.get(), "custom-keybindings")) {
        if (path.startsWith(ownPrefix))
            own << path;
    }
    return own;
}

QString GnomeKeybindingsHotKeySystem::accelerator(quint32 keyCode, quint32 modifiers)
{
    // A key without a keysym name gives an empty accelerator, which registerHotKey answers with
    // NoSuchKey.
    const QString name = MacOSKeyMap::keysymName(keyCode);
    if (name.isEmpty())
        return QString();
    QString text;
    // Control and Command do not map by name: Control becomes Super and Command becomes Control.
    // Command with Shift therefore gives "<Control><Shift>" and the key's name.
    if (modifiers & CarbonModifier::Control)
        text += u"<Super>"_s;
    if (modifiers & CarbonModifier::Command)
        text += u"<Control>"_s;
    if (modifiers & CarbonModifier::Option)
        text += u"<Alt>"_s;
    if (modifiers & CarbonModifier::Shift)
        text += u"<Shift>"_s;
    return text + name;
}

bool GnomeKeybindingsHotKeySystem::heldElsewhere(const QString &accelerator)
{
    const QString wanted = normalized(accelerator);
    for (const char *id : builtInSchemas) {
        const Settings schemaSettings = settings(id);
        if (!schemaSettings)
            continue;
        GSettingsSchema *schema = nullptr;
        // g_object_get hands out a reference of its own, which is released after the keys are
        // listed and searched.
        g_object_get(schemaSettings.get(), "settings-schema", &schema, nullptr);
        gchar **keys = schema ? g_settings_schema_list_keys(schema) : nullptr;
        bool held = false;
        for (gchar **key = keys; key && *key && !held; ++key) {
            // The list of custom shortcuts names paths, not keys.
            if (QByteArrayView(*key) == "custom-keybindings")
                continue;
            GVariant *value = g_settings_get_value(schemaSettings.get(), *key);
            // The type is checked before the value is read because these schemas also hold keys of
            // other types, and strings() may be called just for string arrays.
            if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
                for (const QString &bound : strings(schemaSettings.get(), *key))
                    held = held || normalized(bound) == wanted;
            } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
                held =
                    normalized(QString::fromUtf8(g_variant_get_string(value, nullptr))) == wanted;
            }
            g_variant_unref(value);
        }
        g_strfreev(keys);
        if (schema)
            g_settings_schema_unref(schema);
        if (held)
            return true;
    }
    const Settings keys = settings(mediaKeys);
    for (const QString &path : strings(keys.get(), "custom-keybindings")) {
        // Entries of this program are skipped here, or registering an id again would clash with
        // its own earlier entry. Clashes between its ids are found through m_held.
        if (path.startsWith(ownPrefix))
            continue;
        const Settings other = custom(path);
        gchar *binding = other ? g_settings_get_string(other.get(), "binding") : nullptr;
        const bool held = binding && normalized(QString::fromUtf8(binding)) == wanted;
        g_free(binding);
        if (held)
            return true;
    }
    return false;
}

HotKeySystem::Registration GnomeKeybindingsHotKeySystem::registerHotKey(quint32, quint32 id,
                                                                        quint32 keyCode,
                                                                        quint32 modifiers)
{
    // The checks run from permission to key to conflicts, and nothing is written until they have
    // passed.
    if (!m_allowed)
        return {Status::Unavailable};
    const QString binding = accelerator(keyCode, modifiers);
    if (binding.isEmpty())
        return {Status::NoSuchKey};
    for (auto held = m_held.cbegin(); held != m_held.cend(); ++held) {
        // The same id is no conflict, so a shortcut can be registered again with another key.
        if (held.key() != id && normalized(*held) == normalized(binding))
            return {Status::AlreadyHeld};
    }
    if (heldElsewhere(binding))
        return {Status::Refused, 10};
    const Settings keys = settings(mediaKeys);
    const Settings entry = custom(pathFor(id));
    if (!keys || !entry)
        return {Status::Unavailable};
    // The entry is filled in before its path joins the list that GNOME reads, so the list does not
    // point to an entry still without a command.
    g_settings_set_string(entry.get(), "name",
                          u"Dodazev shortcut %1"_s.arg(id).toUtf8().constData());
    // The quotes keep a program path with spaces one word: '/opt/My App/app' --action shortcut 3.
    g_settings_set_string(entry.get(), "command",
                          (quoted(m_executable) + u" --action shortcut "_s + QString::number(id))
                              .toUtf8()
                              .constData());
    g_settings_set_string(entry.get(), "binding", binding.toUtf8().constData());
    QStringList paths = strings(keys.get(), "custom-keybindings");
    // Registering an id again overwrites its entry and must not list the path twice.
    if (!paths.contains(pathFor(id))) {
        paths << pathFor(id);
        setStrings(keys.get(), "custom-keybindings", paths);
    }
    m_held.insert(id, binding);
    return {Status::Registered};
}

void GnomeKeybindingsHotKeySystem::unregisterHotKey(quint32 id)
{
    // Works for an id that is not in m_held too, which setAllowed relies on to clear entries left
    // in the settings.
    m_held.remove(id);
    const Settings keys = settings(mediaKeys);
    if (!keys)
        return;
    QStringList paths = strings(keys.get(), "custom-keybindings");
    // The list is written back just when the path was in it. The entry's own keys are reset
    // afterwards, once the list no longer names it.
    if (paths.removeAll(pathFor(id)) > 0)
        setStrings(keys.get(), "custom-keybindings", paths);
    if (const Settings entry = custom(pathFor(id))) {
        for (const char *key : {"name", "command", "binding"})
            g_settings_reset(entry.get(), key);
    }
}

void GnomeKeybindingsHotKeySystem::setAllowed(bool allowed)
{
    // Setting the same value again must leave the registrations alone, as the steps below remove
    // them.
    if (allowed == m_allowed)
        return;
    m_allowed = allowed;
    m_held.clear();
    // Everything this program made, also by an earlier run that ended
    // without removing it: the registrations that follow make it again.
    for (const QString &path : ownPaths()) {
        bool number = false;
        // A path ending in "dodazev-12/" leaves "12/" after the prefix and 12 after the chop. A
        // remainder that is not a number is left in place. ownPaths returned a list of its own, so
        // unregisterHotKey can change the settings during the loop.
        const quint32 id = path.mid(ownPrefix.size()).chopped(1).toUInt(&number);
        if (number)
            unregisterHotKey(id);
    }
}
