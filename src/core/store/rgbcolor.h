#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A colour in the sRGB space, components 0 to 1.
struct RgbColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // "#" and two upper-case hexadecimal digits per component, each component
    // times 255 truncated ("#6B5BFF"); none for components outside 0 to 1.
    std::optional<QString> hexText() const;
    // Exactly "#" and six hexadecimal digits, in either case; alpha 1.
    static std::optional<RgbColor> fromHexText(QStringView text);

    // Our own small, versioned byte form of a colour (the stored accent colour).
    QByteArray archived() const;
    static std::optional<RgbColor> fromArchive(const QByteArray &bytes);

    friend bool operator==(const RgbColor &, const RgbColor &) = default;
};
