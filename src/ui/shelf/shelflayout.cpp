/*
 * Turns the preferences and the shelf's content into frames, fonts and colours for the collection
 * view. apply() asks geometry() for the frames, and geometry() measures text with the same
 * labelFont() and headerFont() that apply() hands over for painting, so measured and painted text
 * agree. The preferences are read again on each call, so a change of them reaches the view with
 * the next apply(). Content and preferences are held by reference and must outlive the object.
 */
#include "ui/shelf/shelflayout.h"

#include "core/shelf/shelfcontent.h"
#include "core/shelf/vantlelabellayout.h"
#include "core/store/preferences.h"
#include "ui/shelf/palette.h"
#include "ui/shelf/qtfontmetrics.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QFontDatabase>

#include <cmath>

ShelfLayout::ShelfLayout(ShelfContent &content, Preferences &preferences)
    : m_content(content)
    , m_preferences(preferences)
{}

QFont ShelfLayout::labelFont() const
{
    // A chosen family that the font database lacks falls back to the system font. The system font
    // is set at medium weight, a chosen family at normal weight.
    const double size = 12 * m_preferences.iconLabelScale();
    const QString family = m_preferences.iconLabelFont();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (family != QLatin1String("System") && QFontDatabase::hasFamily(family)) {
        font = QFont(family);
        font.setWeight(QFont::Normal);
    } else {
        font.setWeight(QFont::Medium);
    }
    // Rounded to whole pixels and kept at 1 or more, since Qt refuses a pixel size of zero or
    // less: a scale of 1.25 gives 15, and a scale of 0.01 would round to 0 but gives 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    return QtFontMetrics::labelFont(font);
}

QFont ShelfLayout::headerFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

bool ShelfLayout::showsTypeLine() const
{
    return m_preferences.showItemType() && m_preferences.arrangement() != ArrangementMode::Type;
}

ShelfGeometry ShelfLayout::geometry(double width) const
{
    const bool compact = m_preferences.presentation() == PresentationMode::List;
    const QFont font = labelFont();
    const ShelfGeometry::Input input{
        .width = width,
        .compact = compact,
        .horizontalDensity = m_preferences.horizontalDensity(),
        .verticalDensity = m_preferences.verticalDensity(),
        .iconSize = compact ? m_preferences.listIconSize() : m_preferences.matrixIconSize(),
        .showType = showsTypeLine(),
    };
    return m_content.layout(input, QtFontMetrics(font), QtFontMetrics(headerFont()),
                            font.toString());
}

void ShelfLayout::apply(VantleCollectionView &collection, const QColor &headerColor,
                        double matrixIconSize, double listIconSize) const
{
    // A width of zero or less is replaced by 700, so that frames can be computed before the view
    // has a width.
    const double available = collection.contentWidth();
    ShelfGeometry layout = geometry(available > 0 ? available : 700);

    const bool compact = m_preferences.presentation() == PresentationMode::List;
    const QFont font = labelFont();
    QFont typeFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    typeFont.setPixelSize(10);
    const VantleTilePainter::Style style{
        .palette = Palette::current(m_preferences),
        .labelFont = font,
        .typeFont = typeFont,
        .headerFont = headerFont(),
        .headerColor = headerColor,
        .lineHeight = VantleLabelLayout::lineHeight(QtFontMetrics(font)),
        .iconSize = compact ? listIconSize : matrixIconSize,
        .verticalDensity = m_preferences.verticalDensity(),
        .compact = compact,
        .showsType = !compact && showsTypeLine(),
    };
    // One entry for each group, in order, so a tint's index is its group's number. A group with no
    // key or no stored colour keeps an empty entry; skipping it would shift the tints after it.
    QList<std::optional<QColor>> tints;
    for (qsizetype group = 0; group < m_content.groupCount(); ++group) {
        std::optional<QColor> tint;
        if (const std::optional<QString> &key = m_content.groupColorKey(group)) {
            if (const std::optional<RgbColor> color = m_preferences.groupColor(*key))
                tint = Palette::color(*color);
        }
        tints << tint;
    }
    collection.setLayout(std::move(layout), m_content.groupCount() > 0, std::move(tints), style);
}
