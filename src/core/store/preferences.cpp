#include "core/store/preferences.h"

#include "core/json/jsoncodec.h"
#include "core/json/jsonscalars.h"
#include "platform/defaultsstore.h"
#include "platform/loginitems.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Every key of the defaults store, declared once.
namespace Key {
const auto showDockIcon = u"showDockIcon"_s;
const auto showMenuBarIcon = u"showMenuBarIcon"_s;
const auto appearance = u"appearance"_s;
const auto visualStyle = u"visualStyle"_s;
const auto startupView = u"startupView"_s;
const auto presentation = u"presentation"_s;
const auto arrangement = u"arrangement"_s;
const auto showShortcutData = u"showShortcutData"_s;
const auto showShortcutLegacy = u"showShortcut"_s;
const auto addShortcutData = u"addShortcutData"_s;
const auto addShortcutLegacy = u"addShortcut"_s;
const auto pasteShortcutData = u"pasteShortcutData"_s;
const auto pasteShortcutLegacy = u"pasteShortcut"_s;
const auto favoriteShortcutData = u"favoriteShortcutData"_s;
const auto favoriteShortcutLegacy = u"favoriteShortcut"_s;
const auto showItemType = u"showItemType"_s;
const auto showTypeFilters = u"showTypeFilters"_s;
const auto showTags = u"showTags"_s;
const auto openTypedURLs = u"openTypedURLs"_s;
const auto recentSize = u"recentSize"_s;
const auto sidebarVisible = u"sidebarVisible"_s;
const auto frameTransparency = u"frameTransparency"_s;
const auto shelfSizingMode = u"shelfSizingMode"_s;
const auto shelfIconSize = u"shelfIconSize"_s;
const auto denseListIconSize = u"denseListIconSize"_s;
const auto horizontalDensity = u"horizontalDensity"_s;
const auto verticalDensity = u"verticalDensity"_s;
const auto iconLabelFont = u"iconLabelFont"_s;
const auto iconLabelScale = u"iconLabelScale"_s;
const auto groupColors = u"groupColors"_s;
const auto searchEnginesData = u"searchEnginesData"_s;
const auto menuIcon = u"menuIcon"_s;
const auto menuIconFilled = u"menuIconFilled"_s;
const auto lastFilter = u"lastFilter"_s;
const auto dataFileBookmark = u"dataFileBookmark"_s;
const auto shelfFrame = u"localShelfFrame"_s;
const auto shelfOriginX = u"shelfOriginX"_s;
const auto shelfOriginY = u"shelfOriginY"_s;
const auto deviceID = u"deviceID"_s;
const auto accentColor = u"accentColor"_s;
} // namespace Key

const RgbColor defaultAccentColor{0.42, 0.36, 1.0, 1.0};

double clamp(double value, double low, double high)
{
    return std::clamp(value, low, high);
}

} // namespace

Preferences::Preferences(DefaultsStore &defaults, LoginItems &loginItems)
    : m_defaults(defaults)
    , m_loginItems(loginItems)
{}

void Preferences::notify() const
{
    if (changed)
        changed();
}

bool Preferences::boolean(const QString &key, bool fallback) const
{
    return m_defaults.boolean(key).value_or(fallback);
}

void Preferences::setBoolean(const QString &key, bool value)
{
    m_defaults.setBoolean(key, value);
    notify();
}

double Preferences::limited(const QString &key, double fallback, double low, double high) const
{
    return clamp(m_defaults.number(key).value_or(fallback), low, high);
}

void Preferences::setNumber(const QString &key, double value)
{
    m_defaults.setNumber(key, value);
    notify();
}

template <typename E> E Preferences::enumeration(const QString &key, E fallback) const
{
    const auto text = m_defaults.text(key);
    return text ? fromRawValue<E>(*text).value_or(fallback) : fallback;
}

template <typename E> void Preferences::setEnumeration(const QString &key, E value)
{
    m_defaults.setText(key, rawValue(value));
    notify();
}

bool Preferences::showDockIcon() const
{
    return boolean(Key::showDockIcon, true);
}
void Preferences::setShowDockIcon(bool value)
{
    setBoolean(Key::showDockIcon, value);
}
bool Preferences::showMenuBarIcon() const
{
    return boolean(Key::showMenuBarIcon, true);
}
void Preferences::setShowMenuBarIcon(bool value)
{
    setBoolean(Key::showMenuBarIcon, value);
}

AppearanceChoice Preferences::appearance() const
{
    return enumeration(Key::appearance, AppearanceChoice::System);
}
void Preferences::setAppearance(AppearanceChoice value)
{
    setEnumeration(Key::appearance, value);
}

VisualStyle Preferences::visualStyle() const
{
    // The legacy text "System" is no raw value and reads as the default too.
    return enumeration(Key::visualStyle, VisualStyle::DefaultStyle);
}
void Preferences::setVisualStyle(VisualStyle value)
{
    setEnumeration(Key::visualStyle, value);
}

StartupView Preferences::startupView() const
{
    return enumeration(Key::startupView, StartupView::All);
}
void Preferences::setStartupView(StartupView value)
{
    setEnumeration(Key::startupView, value);
}

PresentationMode Preferences::presentation() const
{
    const QString text = m_defaults.text(Key::presentation).value_or(QString());
    return text == u"List" || text == u"Compact List" ? PresentationMode::List
                                                      : PresentationMode::Grid;
}
void Preferences::setPresentation(PresentationMode value)
{
    setEnumeration(Key::presentation, value);
}

ArrangementMode Preferences::arrangement() const
{
    return enumeration(Key::arrangement, ArrangementMode::Alphabetical);
}
void Preferences::setArrangement(ArrangementMode value)
{
    setEnumeration(Key::arrangement, value);
}

KeyboardShortcut Preferences::shortcut(const QString &dataKey, const QString &legacyKey,
                                       const KeyboardShortcut &fallback) const
{
    if (const auto bytes = m_defaults.bytes(dataKey)) {
        JsonCodec codec;
        if (auto decoded = codec.decodeKeyboardShortcut(*bytes))
            return std::move(decoded).value();
    }
    return KeyboardShortcut::fromLegacy(m_defaults.text(legacyKey).value_or(QString()), fallback);
}

void Preferences::setShortcut(const QString &dataKey, const KeyboardShortcut &value)
{
    m_defaults.setBytes(dataKey, JsonCodec::encode(value));
    notify();
}

KeyboardShortcut Preferences::showShortcut() const
{
    return shortcut(Key::showShortcutData, Key::showShortcutLegacy,
                    KeyboardShortcut::showDefault());
}
void Preferences::setShowShortcut(const KeyboardShortcut &value)
{
    setShortcut(Key::showShortcutData, value);
}
KeyboardShortcut Preferences::addShortcut() const
{
    return shortcut(Key::addShortcutData, Key::addShortcutLegacy, KeyboardShortcut::addDefault());
}
void Preferences::setAddShortcut(const KeyboardShortcut &value)
{
    setShortcut(Key::addShortcutData, value);
}
KeyboardShortcut Preferences::pasteShortcut() const
{
    return shortcut(Key::pasteShortcutData, Key::pasteShortcutLegacy,
                    KeyboardShortcut::pasteDefault());
}
void Preferences::setPasteShortcut(const KeyboardShortcut &value)
{
    setShortcut(Key::pasteShortcutData, value);
}
KeyboardShortcut Preferences::favoriteShortcut() const
{
    return shortcut(Key::favoriteShortcutData, Key::favoriteShortcutLegacy,
                    KeyboardShortcut::favoriteDefault());
}
void Preferences::setFavoriteShortcut(const KeyboardShortcut &value)
{
    setShortcut(Key::favoriteShortcutData, value);
}

bool Preferences::showItemType() const
{
    return boolean(Key::showItemType, false);
}
void Preferences::setShowItemType(bool value)
{
    setBoolean(Key::showItemType, value);
}
bool Preferences::showTypeFilters() const
{
    return boolean(Key::showTypeFilters, true);
}
void Preferences::setShowTypeFilters(bool value)
{
    setBoolean(Key::showTypeFilters, value);
}
bool Preferences::showTags() const
{
    return boolean(Key::showTags, true);
}
void Preferences::setShowTags(bool value)
{
    setBoolean(Key::showTags, value);
}
bool Preferences::openTypedURLs() const
{
    return boolean(Key::openTypedURLs, true);
}
void Preferences::setOpenTypedURLs(bool value)
{
    setBoolean(Key::openTypedURLs, value);
}
bool Preferences::sidebarVisible() const
{
    return boolean(Key::sidebarVisible, true);
}
void Preferences::setSidebarVisible(bool value)
{
    setBoolean(Key::sidebarVisible, value);
}
bool Preferences::menuIconFilled() const
{
    return boolean(Key::menuIconFilled, true);
}
void Preferences::setMenuIconFilled(bool value)
{
    setBoolean(Key::menuIconFilled, value);
}

qint64 Preferences::recentSize() const
{
    return m_defaults.integer(Key::recentSize).value_or(8);
}
void Preferences::setRecentSize(qint64 value)
{
    m_defaults.setInteger(Key::recentSize, value);
    notify();
}

double Preferences::frameTransparency() const
{
    return limited(Key::frameTransparency, 0.12, 0, 1);
}
void Preferences::setFrameTransparency(double value)
{
    setNumber(Key::frameTransparency, clamp(value, 0, 1));
}

ShelfSizingMode Preferences::shelfSizingMode() const
{
    // The retired "Scale Dodazev to Window" and any other text read as the default.
    return m_defaults.text(Key::shelfSizingMode) == u"Scale Window to Dodazev"_s
               ? ShelfSizingMode::ScaleWindow
               : ShelfSizingMode::DefaultBehavior;
}
void Preferences::setShelfSizingMode(ShelfSizingMode value)
{
    setEnumeration(Key::shelfSizingMode, value);
}

double Preferences::matrixIconSize() const
{
    return limited(Key::shelfIconSize, 30, 20, 80);
}
void Preferences::setMatrixIconSize(double value)
{
    setNumber(Key::shelfIconSize, clamp(value, 20, 80));
}
double Preferences::listIconSize() const
{
    return limited(Key::denseListIconSize, 22, 16, 40);
}
void Preferences::setListIconSize(double value)
{
    setNumber(Key::denseListIconSize, clamp(value, 16, 40));
}
double Preferences::horizontalDensity() const
{
    return limited(Key::horizontalDensity, 63, 0, 100);
}
void Preferences::setHorizontalDensity(double value)
{
    setNumber(Key::horizontalDensity, clamp(value, 0, 100));
}
double Preferences::verticalDensity() const
{
    return limited(Key::verticalDensity, 63, 0, 100);
}
void Preferences::setVerticalDensity(double value)
{
    setNumber(Key::verticalDensity, clamp(value, 0, 100));
}
double Preferences::iconLabelScale() const
{
    return limited(Key::iconLabelScale, 1, 0.85, 1.5);
}
void Preferences::setIconLabelScale(double value)
{
    setNumber(Key::iconLabelScale, clamp(value, 0.85, 1.5));
}

QString Preferences::iconLabelFont() const
{
    return m_defaults.text(Key::iconLabelFont).value_or(u"System"_s);
}
void Preferences::setIconLabelFont(const QString &value)
{
    m_defaults.setText(Key::iconLabelFont, value);
    notify();
}

QMap<QString, QString> Preferences::groupColors() const
{
    return m_defaults.textMap(Key::groupColors).value_or(QMap<QString, QString>());
}
void Preferences::setGroupColors(const QMap<QString, QString> &value)
{
    m_defaults.setTextMap(Key::groupColors, value);
    notify();
}

QList<SearchEngineDefinition> Preferences::searchEngines() const
{
    const auto bytes = m_defaults.bytes(Key::searchEnginesData);
    if (!bytes)
        return {};
    JsonCodec codec;
    auto engines = codec.decodeSearchEngines(*bytes);
    return engines ? std::move(engines).value() : QList<SearchEngineDefinition>();
}
void Preferences::setSearchEngines(const QList<SearchEngineDefinition> &value)
{
    m_defaults.setBytes(Key::searchEnginesData, JsonCodec::encode(value));
    notify();
}

MenuIconChoice Preferences::menuIcon() const
{
    return enumeration(Key::menuIcon, MenuIconChoice::Link);
}
void Preferences::setMenuIcon(MenuIconChoice value)
{
    setEnumeration(Key::menuIcon, value);
}

RgbColor Preferences::accentColor() const
{
    const auto bytes = m_defaults.bytes(Key::accentColor);
    return bytes ? RgbColor::fromArchive(*bytes).value_or(defaultAccentColor) : defaultAccentColor;
}
void Preferences::setAccentColor(const RgbColor &value)
{
    m_defaults.setBytes(Key::accentColor, value.archived());
    notify();
}

QString Preferences::lastFilter() const
{
    return m_defaults.text(Key::lastFilter).value_or(u"all"_s);
}
void Preferences::setLastFilter(const QString &value)
{
    m_defaults.setText(Key::lastFilter, value);
}

std::optional<QByteArray> Preferences::dataFileBookmark() const
{
    return m_defaults.bytes(Key::dataFileBookmark);
}
void Preferences::setDataFileBookmark(const std::optional<QByteArray> &value)
{
    if (value)
        m_defaults.setBytes(Key::dataFileBookmark, *value);
    else
        m_defaults.remove(Key::dataFileBookmark);
}

std::optional<QRectF> Preferences::shelfFrame() const
{
    const auto text = m_defaults.text(Key::shelfFrame);
    return text ? rectFromText(*text) : std::nullopt;
}
void Preferences::setShelfFrame(const std::optional<QRectF> &value)
{
    if (value)
        m_defaults.setText(Key::shelfFrame, rectText(*value));
    else
        m_defaults.remove(Key::shelfFrame);
}

std::optional<QPointF> Preferences::shelfOrigin() const
{
    const auto x = m_defaults.number(Key::shelfOriginX);
    const auto y = m_defaults.number(Key::shelfOriginY);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}
void Preferences::setShelfOrigin(const std::optional<QPointF> &value)
{
    if (value) {
        m_defaults.setNumber(Key::shelfOriginX, value->x());
        m_defaults.setNumber(Key::shelfOriginY, value->y());
    } else {
        m_defaults.remove(Key::shelfOriginX);
        m_defaults.remove(Key::shelfOriginY);
    }
}

QString Preferences::deviceID() const
{
    if (const auto stored = m_defaults.text(Key::deviceID))
        return *stored;
    const QString id = JsonScalars::uuidText(QUuid::createUuid());
    m_defaults.setText(Key::deviceID, id);
    return id;
}

bool Preferences::launchAtLogin() const
{
    return m_loginItems.isEnabled();
}

std::optional<QString> Preferences::setLaunchAtLogin(bool enabled)
{
    if (auto error = m_loginItems.setEnabled(enabled))
        return error;
    notify();
    return std::nullopt;
}

std::optional<RgbColor> Preferences::groupColor(const QString &groupKey) const
{
    const auto colors = groupColors();
    const auto found = colors.constFind(groupKey);
    return found == colors.cend() ? std::nullopt : RgbColor::fromHexText(*found);
}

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
    const auto number = [](double value) {
        return QString::number(value, 'g', 17);
    };
    return u"{{%1, %2}, {%3, %4}}"_s.arg(number(rect.x()), number(rect.y()), number(rect.width()),
                                         number(rect.height()));
}

std::optional<QRectF> Preferences::rectFromText(QStringView text)
{
    static const QRegularExpression form(
        uR"(^\{\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*,\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\}$)"_s);
    const auto match = form.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    double values[4];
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
    const RgbColor accent = accentColor();
    const KeyboardShortcut show = showShortcut();
    const KeyboardShortcut add = addShortcut();
    const double tileSize = matrixIconSize();
    const double listSize = listIconSize();
    return SyncedSettings{.appearance = rawValue(appearance()),
                          .visualStyle = rawValue(visualStyle()),
                          .accentRed = accent.red,
                          .accentGreen = accent.green,
                          .accentBlue = accent.blue,
                          .startupView = rawValue(startupView()),
                          .presentation = rawValue(presentation()),
                          .arrangement = rawValue(arrangement()),
                          .showItemType = showItemType(),
                          .showTypeFilters = showTypeFilters(),
                          .showTags = showTags(),
                          .recentSize = recentSize(),
                          .sidebarVisible = sidebarVisible(),
                          .frameTransparency = frameTransparency(),
                          .menuIcon = rawValue(menuIcon()),
                          .menuIconFilled = menuIconFilled(),
                          .showShortcut = show.label,
                          .addShortcut = add.label,
                          .showShortcutKeyCode = show.keyCode,
                          .showShortcutModifiers = show.modifiers,
                          .addShortcutKeyCode = add.keyCode,
                          .addShortcutModifiers = add.modifiers,
                          .shelfSizingMode = rawValue(shelfSizingMode()),
                          .matrixIconSize = tileSize,
                          .listIconSize = listSize,
                          .favoriteShortcut = favoriteShortcut(),
                          .pasteShortcut = pasteShortcut(),
                          .horizontalDensity = horizontalDensity(),
                          .verticalDensity = verticalDensity(),
                          .iconLabelFont = iconLabelFont(),
                          .iconLabelScale = iconLabelScale(),
                          .groupColors = groupColors(),
                          .shelfIconSize = tileSize,
                          .denseListIconSize = listSize,
                          .searchEngines = searchEngines(),
                          .openTypedURLs = openTypedURLs()};
}

void Preferences::apply(const SyncedSettings &s)
{
    DefaultsStore &d = m_defaults;
    d.setText(Key::appearance, s.appearance);
    d.setText(Key::visualStyle, s.visualStyle);
    d.setBytes(Key::accentColor, RgbColor{s.accentRed, s.accentGreen, s.accentBlue, 1}.archived());
    d.setText(Key::startupView, s.startupView);
    d.setText(Key::presentation, s.presentation);
    d.setText(Key::arrangement, s.arrangement);
    d.setBoolean(Key::showItemType, s.showItemType);
    d.setBoolean(Key::showTypeFilters, s.showTypeFilters);
    d.setBoolean(Key::showTags, s.showTags);
    d.setInteger(Key::recentSize, s.recentSize);
    d.setBoolean(Key::sidebarVisible, s.sidebarVisible);
    d.setNumber(Key::frameTransparency, s.frameTransparency);
    d.setText(Key::menuIcon, s.menuIcon);
    d.setBoolean(Key::menuIconFilled, s.menuIconFilled);
    if (s.shelfSizingMode)
        d.setText(Key::shelfSizingMode, *s.shelfSizingMode);
    if (s.horizontalDensity)
        d.setNumber(Key::horizontalDensity, *s.horizontalDensity);
    if (s.verticalDensity)
        d.setNumber(Key::verticalDensity, *s.verticalDensity);
    if (s.iconLabelScale)
        d.setNumber(Key::iconLabelScale, *s.iconLabelScale);
    if (s.shelfIconSize)
        d.setNumber(Key::shelfIconSize, *s.shelfIconSize);
    if (s.denseListIconSize)
        d.setNumber(Key::denseListIconSize, *s.denseListIconSize);
    if (s.iconLabelFont)
        d.setText(Key::iconLabelFont, *s.iconLabelFont);
    if (s.groupColors)
        d.setTextMap(Key::groupColors, *s.groupColors);
    if (s.searchEngines)
        d.setBytes(Key::searchEnginesData, JsonCodec::encode(*s.searchEngines));
    if (s.openTypedURLs)
        d.setBoolean(Key::openTypedURLs, *s.openTypedURLs);
    if (s.pasteShortcut)
        d.setBytes(Key::pasteShortcutData, JsonCodec::encode(*s.pasteShortcut));
    if (s.favoriteShortcut)
        d.setBytes(Key::favoriteShortcutData, JsonCodec::encode(*s.favoriteShortcut));

    const auto appliedShortcut = [](const QString &label, std::optional<quint32> keyCode,
                                    std::optional<quint32> modifiers, quint32 defaultModifiers,
                                    const KeyboardShortcut &fallback) {
        if (!keyCode)
            return KeyboardShortcut::fromLegacy(label, fallback);
        return KeyboardShortcut{*keyCode, modifiers.value_or(defaultModifiers), label};
    };
    d.setBytes(Key::showShortcutData,
               JsonCodec::encode(appliedShortcut(s.showShortcut, s.showShortcutKeyCode,
                                                 s.showShortcutModifiers, 256,
                                                 KeyboardShortcut::showDefault())));
    d.setBytes(Key::addShortcutData,
               JsonCodec::encode(appliedShortcut(s.addShortcut, s.addShortcutKeyCode,
                                                 s.addShortcutModifiers, 2304,
                                                 KeyboardShortcut::addDefault())));
    notify();
}
