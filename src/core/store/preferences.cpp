/*
 * Turns the text, numbers and bytes of the defaults store into typed settings and back. No value
 * is kept in the object: getters ask the store at each call, so a write made elsewhere is seen by
 * the next read. What is missing or can't be decoded becomes a default, an empty container or
 * none, and no getter reports an error. A setter that announces itself writes first and emits
 * `changed` after, so a directly connected slot already reads the new value. Launch at login is
 * the exception to the storage rule, since the login items hold that state.
 */
#include "core/store/preferences.h"

#include "core/json/jsoncodec.h"
#include "core/json/jsonscalars.h"
#include "core/ports/defaultsstore.h"
#include "core/ports/loginitems.h"
#include "core/store/syncedpreferences.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Stands in both when no color is stored and when the stored archive can't be read.
const RgbColor defaultAccentColor{0.42, 0.36, 1.0, 1.0};

} // namespace

// Reads nothing from the store; even the device identifier waits for the first call that asks for
// it.
Preferences::Preferences(DefaultsStore &defaults, LoginItems &loginItems, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_loginItems(loginItems)
{}

std::optional<QString> Preferences::text(const QString &key) const
{
    return m_defaults.text(key);
}

// The fallback counts only when the store gives no boolean. A stored false is a value and wins
// over a fallback of true, as for showDockIcon.
bool Preferences::value(const Setting<bool> &setting) const
{
    return m_defaults.boolean(setting.key).value_or(setting.fallback);
}

// Emits even when the value equals the stored one, so a directly connected slot that sets a
// setting unconditionally would call itself without end.
void Preferences::set(const Setting<bool> &setting, bool value)
{
    m_defaults.setBoolean(setting.key, value);
    Q_EMIT changed();
}

// Whole numbers have no limits: a stored recentSize of -3 comes back as -3, and 8 only when none
// is stored.
qint64 Preferences::value(const Setting<qint64> &setting) const
{
    return m_defaults.integer(setting.key).value_or(setting.fallback);
}

void Preferences::set(const Setting<qint64> &setting, qint64 value)
{
    m_defaults.setInteger(setting.key, value);
    Q_EMIT changed();
}

QString Preferences::value(const Setting<QString> &setting) const
{
    return m_defaults.text(setting.key).value_or(setting.fallback);
}

void Preferences::set(const Setting<QString> &setting, const QString &value)
{
    m_defaults.setText(setting.key, value);
    Q_EMIT changed();
}

// Limits are applied on reading too, because `apply` writes to the store without them. For
// matrixIconSize (30, from 20 to 80) a stored 200 reads as 80, a stored 5 as 20, and nothing
// stored as 30.
double Preferences::value(const LimitedSetting &setting) const
{
    return std::clamp(m_defaults.number(setting.key).value_or(setting.fallback), setting.low,
                      setting.high);
}

void Preferences::set(const LimitedSetting &setting, double value)
{
    m_defaults.setNumber(setting.key, std::clamp(value, setting.low, setting.high));
    Q_EMIT changed();
}

// The record under the current key wins. If it is absent or does not decode, the text under the
// legacy key is tried, with the setting's own default passed along for fromLegacy to use.
KeyboardShortcut Preferences::value(const ShortcutSetting &setting) const
{
    if (const auto bytes = m_defaults.bytes(setting.key)) {
        JsonCodec codec;
        if (auto decoded = codec.decodeKeyboardShortcut(*bytes))
            return std::move(decoded).value();
    }
    return KeyboardShortcut::fromLegacy(m_defaults.text(setting.legacyKey).value_or(QString()),
                                        setting.fallback);
}

// Writes the current key only. The legacy text stays in the store but is no longer consulted while
// this record decodes.
void Preferences::set(const ShortcutSetting &setting, const KeyboardShortcut &value)
{
    m_defaults.setBytes(setting.key, JsonCodec::encode(value));
    Q_EMIT changed();
}

// Two texts give the list; everything else, a missing entry included, gives the grid. What
// setPresentation writes reads back only while the raw value of PresentationMode::List is the text
// "List" compared here.
PresentationMode Preferences::presentation() const
{
    const QString stored = text(PreferenceKeys::presentation.key).value_or(QString());
    return stored == u"List" || stored == u"Compact List" ? PresentationMode::List
                                                          : PresentationMode::Grid;
}

// Folds every value but ScaleWindow into DefaultBehavior, so callers have two cases to handle
// whatever the enumeration holds.
ShelfSizingMode Preferences::shelfSizingMode() const
{
    // The retired "Scale Dodazev to Window" and any other text read as the default.
    return value(PreferenceKeys::shelfSizingMode) == ShelfSizingMode::ScaleWindow
               ? ShelfSizingMode::ScaleWindow
               : ShelfSizingMode::DefaultBehavior;
}

QMap<QString, QString> Preferences::groupColors() const
{
    return m_defaults.textMap(PreferenceKeys::groupColors).value_or(QMap<QString, QString>());
}
void Preferences::setGroupColors(const QMap<QString, QString> &value)
{
    m_defaults.setTextMap(PreferenceKeys::groupColors, value);
    Q_EMIT changed();
}

// An empty list can mean nothing stored, bytes that do not decode, or a list stored empty; callers
// can't tell which.
QList<SearchEngineDefinition> Preferences::searchEngines() const
{
    const auto bytes = m_defaults.bytes(PreferenceKeys::searchEngines);
    if (!bytes)
        return {};
    JsonCodec codec;
    auto engines = codec.decodeSearchEngines(*bytes);
    return engines ? std::move(engines).value() : QList<SearchEngineDefinition>();
}
void Preferences::setSearchEngines(const QList<SearchEngineDefinition> &value)
{
    m_defaults.setBytes(PreferenceKeys::searchEngines, JsonCodec::encode(value));
    Q_EMIT changed();
}

RgbColor Preferences::accentColor() const
{
    const auto bytes = m_defaults.bytes(PreferenceKeys::accentColor);
    return bytes ? RgbColor::fromArchive(*bytes).value_or(defaultAccentColor) : defaultAccentColor;
}
void Preferences::setAccentColor(const RgbColor &value)
{
    m_defaults.setBytes(PreferenceKeys::accentColor, value.archived());
    Q_EMIT changed();
}

QString Preferences::lastFilter() const
{
    return m_defaults.text(PreferenceKeys::lastFilter).value_or(u"all"_s);
}
void Preferences::setLastFilter(const QString &value)
{
    m_defaults.setText(PreferenceKeys::lastFilter, value);
}

std::optional<QByteArray> Preferences::dataFileBookmark() const
{
    return m_defaults.bytes(PreferenceKeys::dataFileBookmark);
}
// None removes the key instead of storing empty bytes, so the next read gives none again.
void Preferences::setDataFileBookmark(const std::optional<QByteArray> &value)
{
    if (value)
        m_defaults.setBytes(PreferenceKeys::dataFileBookmark, *value);
    else
        m_defaults.remove(PreferenceKeys::dataFileBookmark);
}

// Only the paths are returned; the times beside them serve to choose which entry addSavedAsFile
// drops.
QStringList Preferences::savedAsFiles() const
{
    return m_defaults.textMap(PreferenceKeys::savedAsFiles)
        .value_or(DefaultsStore::TextMap())
        .keys();
}
void Preferences::addSavedAsFile(const QString &path, const QDateTime &when)
{
    DefaultsStore::TextMap files =
        m_defaults.textMap(PreferenceKeys::savedAsFiles).value_or(DefaultsStore::TextMap());
    // Inserting a path already listed renews its time instead of adding an entry. ISO text runs
    // from year down to second, so comparing texts compares times, provided callers pass `when` in
    // one time zone.
    files.insert(path, when.toString(Qt::ISODate));
    // The most recent ones are enough to tell a library of the user's from a copy.
    constexpr qsizetype most = 64;
    // A new path on top of 64 makes 65 and drops one. The loop, unlike a single test, also brings
    // a longer stored map down to 64.
    while (files.size() > most) {
        // Dereferencing a map iterator gives its value, so this finds the smallest time, not the
        // smallest path.
        const auto oldest = std::min_element(files.cbegin(), files.cend());
        files.remove(oldest.key());
    }
    m_defaults.setTextMap(PreferenceKeys::savedAsFiles, files);
}

std::optional<QRectF> Preferences::shelfFrame() const
{
    const auto text = m_defaults.text(PreferenceKeys::shelfFrame);
    return text ? rectFromText(*text) : std::nullopt;
}
void Preferences::setShelfFrame(const std::optional<QRectF> &value)
{
    if (value)
        m_defaults.setText(PreferenceKeys::shelfFrame, rectText(*value));
    else
        m_defaults.remove(PreferenceKeys::shelfFrame);
}

std::optional<QRectF> Preferences::settingsWindowFrame() const
{
    const auto text = m_defaults.text(PreferenceKeys::settingsWindowFrame);
    return text ? rectFromText(*text) : std::nullopt;
}
void Preferences::setSettingsWindowFrame(const QRectF &frame)
{
    m_defaults.setText(PreferenceKeys::settingsWindowFrame, rectText(frame));
}

// Both coordinates are needed: one without the other counts as no origin, so half a position is
// never returned.
std::optional<QPointF> Preferences::shelfOrigin() const
{
    const auto x = m_defaults.number(PreferenceKeys::shelfOriginX);
    const auto y = m_defaults.number(PreferenceKeys::shelfOriginY);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}
void Preferences::setShelfOrigin(const std::optional<QPointF> &value)
{
    if (value) {
        m_defaults.setNumber(PreferenceKeys::shelfOriginX, value->x());
        m_defaults.setNumber(PreferenceKeys::shelfOriginY, value->y());
    } else {
        m_defaults.remove(PreferenceKeys::shelfOriginX);
        m_defaults.remove(PreferenceKeys::shelfOriginY);
    }
}

// Only the first call writes; later ones return the stored text, which keeps the identifier stable
// between runs. Clearing the store gives this computer a new one.
QString Preferences::deviceID() const
{
    if (const auto stored = m_defaults.text(PreferenceKeys::deviceID))
        return *stored;
    const QString id = JsonScalars::uuidText(QUuid::createUuid());
    m_defaults.setText(PreferenceKeys::deviceID, id);
    return id;
}

bool Preferences::launchAtLogin() const
{
    return m_loginItems.isEnabled();
}

// On an error nothing is announced, and launchAtLogin keeps reporting what the login items say.
std::optional<QString> Preferences::setLaunchAtLogin(bool enabled)
{
    if (auto error = m_loginItems.setEnabled(enabled))
        return error;
    Q_EMIT changed();
    return std::nullopt;
}

std::optional<RgbColor> Preferences::groupColor(const QString &groupKey) const
{
    const auto colors = groupColors();
    const auto found = colors.constFind(groupKey);
    return found == colors.cend() ? std::nullopt : RgbColor::fromHexText(*found);
}

// None removes the group's color. So does a color that has no hex text, which takes the old entry
// away instead of leaving it in force.
void Preferences::setGroupColor(const std::optional<RgbColor> &color, const QString &groupKey)
{
    QMap<QString, QString> colors = groupColors();
    const auto text = color ? color->hexText() : std::nullopt;
    if (text)
        colors.insert(groupKey, *text);
    else
        colors.remove(groupKey);
    setGroupColors(colors);
}

QString Preferences::rectText(const QRectF &rect)
{
    // Seventeen significant digits bring a double back exactly, and QString::number writes a point
    // whatever the locale. A rectangle at 10, 20 of size 300 by 200.5 becomes "{{10, 20}, {300,
    // 200.5}}".
    const auto number = [](double value) {
        return QString::number(value, 'g', 17);
    };
    return u"{{%1, %2}, {%3, %4}}"_s.arg(number(rect.x()), number(rect.y()), number(rect.width()),
                                         number(rect.height()));
}

std::optional<QRectF> Preferences::rectFromText(QStringView text)
{
    // Static, so the pattern is built once. It allows spaces around numbers and commas, and
    // exponents, which the 'g' format writes for very large or small values.
    static const QRegularExpression form(
        uR"(^\{\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*,\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\}$)"_s);
    const auto match = form.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    double values[4];
    // Capture 0 is the whole match, so the numbers are captures 1 to 4. The pattern also lets
    // through texts such as "1-2" or "e"; `ok` turns those down, and one bad number rejects the
    // whole rectangle.
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = match.capturedView(i + 1).toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return QRectF(values[0], values[1], values[2], values[3]);
}

SyncedSettings Preferences::syncedSettings() const
{
    return SyncedPreferences::capture(*this);
}

// Hands over the bare store because the setters here would emit `changed` after each value, and
// slots would then read a half-applied set.
void Preferences::apply(const SyncedSettings &settings)
{
    SyncedPreferences::apply(settings, m_defaults);
    Q_EMIT changed();
}
