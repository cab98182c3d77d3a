/*
 * Converts a colour to and from hexadecimal text and a tagged byte archive. Both readers return
 * nothing, rather than a partly filled colour, when the input is malformed. The text form drops
 * alpha and cuts each component down to a whole 255th, while the archive keeps all four doubles.
 */
#include "core/store/rgbcolor.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace {

// "DZCL", format version 1, then red, green, blue and alpha as doubles.
constexpr char archiveTag[] = {'D', 'Z', 'C', 'L'};
constexpr quint8 archiveVersion = 1;

// NaN fails both comparisons, so it counts as out of range.
bool inRange(double component)
{
    return component >= 0 && component <= 1;
}

} // namespace

std::optional<QString> RgbColor::hexText() const
{
    if (!inRange(red) || !inRange(green) || !inRange(blue))
        return std::nullopt;
    // 0.5 gives 127.5, truncated to 127, and so the digits 7F.
    const auto component = [](double value) {
        return int(std::trunc(value * 255));
    };
    return QStringLiteral("#%1%2%3")
        .arg(component(red), 2, 16, QLatin1Char('0'))
        .arg(component(green), 2, 16, QLatin1Char('0'))
        .arg(component(blue), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<RgbColor> RgbColor::fromHexText(QStringView text)
{
    if (text.size() != 7 || text.front() != u'#')
        return std::nullopt;
    bool ok = false;
    const uint value = text.sliced(1).toUInt(&ok, 16);
    // toUInt accepts a sign and white space; six hexadecimal digits only here.
    for (QChar c : text.sliced(1)) {
        // Also turns away the "0x" prefix that toUInt takes in base 16: "#0x12AB" has the right
        // length and would otherwise parse.
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7F)
            ok = false;
    }
    if (!ok)
        return std::nullopt;
    return RgbColor{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0,
                    (value & 0xFF) / 255.0, 1};
}

QByteArray RgbColor::archived() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The reader must set the same order, or the doubles come back as other numbers.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(archiveTag, sizeof archiveTag);
    out << archiveVersion << red << green << blue << alpha;
    return bytes;
}

std::optional<RgbColor> RgbColor::fromArchive(const QByteArray &bytes)
{
    if (!bytes.startsWith(QByteArrayView(archiveTag, sizeof archiveTag)))
        return std::nullopt;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    in.skipRawData(sizeof archiveTag);
    quint8 version = 0;
    RgbColor color;
    in >> version;
    // An archive that ends after the tag leaves the version at 0 and stops here too.
    if (version != archiveVersion)
        return std::nullopt;
    in >> color.red >> color.green >> color.blue >> color.alpha;
    if (in.status() != QDataStream::Ok || !std::isfinite(color.red) ||
        !std::isfinite(color.green) || !std::isfinite(color.blue) || !std::isfinite(color.alpha))
        return std::nullopt;
    return color;
}
