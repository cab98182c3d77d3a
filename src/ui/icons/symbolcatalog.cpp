/*
 * Maps symbol names to icons of the installed Adwaita theme and renders them as black shapes on
 * transparency, to be coloured afterwards. A name is looked up in a fixed table, its SVG is found
 * on disk or taken from the drawing built in here, and the rendered picture is kept by icon and
 * pixel size for the life of the program. Unknown names and icons that cannot be loaded give a
 * null image, which callers can test to fall back on another symbol.
 */
#include "ui/icons/symbolcatalog.h"

#include <QHash>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <array>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace SymbolCatalog {

namespace {

// Symbol name → icon, as "context/name" of the theme's scalable symbolic set.
constexpr std::array symbols = {
    // tray
    std::pair{u"link", u"actions/insert-link"},
    std::pair{u"bookmark", u"places/user-bookmarks"},
    std::pair{u"bookmark.fill", u"places/user-bookmarks"},
    std::pair{u"star", u"status/non-starred"},
    std::pair{u"star.fill", u"status/starred"},
    std::pair{u"circle.fill", u"actions/media-record"},
    // shelf buttons
    std::pair{u"xmark", u"ui/window-close"},
    std::pair{u"sidebar.left", u"actions/sidebar-show"},
    std::pair{u"pin", u"actions/view-pin"},
    std::pair{u"pin.fill", u"actions/view-pin"},
    std::pair{u"plus", u"actions/list-add"},
    std::pair{u"questionmark.circle", u"own/help-browser"},
    std::pair{u"ellipsis", u"actions/view-more-horizontal"},
    // sidebar and kinds
    std::pair{u"square.grid.3x3", u"actions/view-app-grid"},
    std::pair{u"rectangle.grid.2x2", u"actions/view-grid"},
    std::pair{u"list.bullet", u"actions/view-list-bullet"},
    std::pair{u"clock", u"actions/document-open-recent"},
    std::pair{u"tag", u"actions/bookmark-new"},
    std::pair{u"globe", u"legacy/web-browser"},
    std::pair{u"folder", u"places/folder"},
    std::pair{u"folder.fill", u"places/folder"},
    std::pair{u"doc", u"mimetypes/text-x-generic"},
    std::pair{u"doc.fill", u"mimetypes/text-x-generic"},
    std::pair{u"envelope", u"status/mail-unread"},
    std::pair{u"envelope.fill", u"status/mail-unread"},
    std::pair{u"app.badge", u"mimetypes/application-x-executable"},
    std::pair{u"app.badge.fill", u"mimetypes/application-x-executable"},
    // settings and editor
    std::pair{u"circle.lefthalf.filled", u"status/display-brightness"},
    std::pair{u"photo.badge.plus", u"actions/insert-image"},
    std::pair{u"square.and.arrow.down", u"actions/document-save"},
    std::pair{u"gearshape", u"emblems/emblem-system"},
    std::pair{u"paintpalette", u"actions/color-select"},
    std::pair{u"magnifyingglass", u"actions/edit-find"},
    std::pair{u"externaldrive", u"devices/drive-harddisk"},
    std::pair{u"command", u"devices/input-keyboard"},
    // notifications
    std::pair{u"checkmark", u"actions/object-select"},
    // custom icons
    std::pair{u"heart.fill", u"emotes/emote-love"},
    std::pair{u"bolt.fill", u"devices/thunderbolt"},
    std::pair{u"calendar", u"mimetypes/x-office-calendar"},
    std::pair{u"checkmark.circle.fill", u"emblems/emblem-ok"},
    std::pair{u"gearshape.fill", u"emblems/emblem-system"},
    std::pair{u"terminal.fill", u"legacy/utilities-terminal"},
    std::pair{u"chevron.left.forwardslash.chevron.right", u"categories/applications-engineering"},
    std::pair{u"cloud.fill", u"status/weather-overcast"},
    std::pair{u"house.fill", u"places/user-home"},
    std::pair{u"briefcase.fill", u"mimetypes/package-x-generic"},
    std::pair{u"book.fill", u"legacy/accessories-dictionary"},
    std::pair{u"cart.fill", u"legacy/system-software-install"},
    std::pair{u"shield.fill", u"status/security-high"},
    std::pair{u"person.fill", u"status/avatar-default"},
    std::pair{u"music.note", u"mimetypes/audio-x-generic"},
    std::pair{u"play.circle.fill", u"actions/media-playback-start"},
    std::pair{u"sparkles", u"actions/star-new"},
    std::pair{u"flame.fill", u"status/weather-clear"},
    std::pair{u"leaf.fill", u"categories/emoji-nature"},
    std::pair{u"camera.fill", u"devices/camera-photo"},
    std::pair{u"photo.fill", u"mimetypes/image-x-generic"},
    std::pair{u"film.fill", u"mimetypes/video-x-generic"},
    std::pair{u"gamecontroller.fill", u"devices/input-gaming"},
    std::pair{u"desktopcomputer", u"devices/computer"},
    std::pair{u"laptopcomputer", u"devices/computer-apple-ipad"},
    std::pair{u"iphone", u"devices/phone"},
    std::pair{u"wifi", u"devices/network-wireless"},
    std::pair{u"network", u"places/network-workgroup"},
    std::pair{u"externaldrive.fill", u"devices/drive-harddisk"},
    std::pair{u"server.rack", u"places/network-server"},
    std::pair{u"key.fill", u"status/dialog-password"},
    std::pair{u"lock.fill", u"status/changes-prevent"},
    std::pair{u"wrench.and.screwdriver.fill", u"categories/applications-system"},
    std::pair{u"paintbrush.fill", u"categories/applications-graphics"},
    std::pair{u"pencil", u"actions/document-edit"},
    std::pair{u"lightbulb.fill", u"status/dialog-information"},
    std::pair{u"flag.fill", u"categories/emoji-flags"},
    std::pair{u"map.fill", u"actions/find-location"},
    std::pair{u"location.fill", u"status/location-services-active"},
    std::pair{u"airplane", u"status/airplane-mode"},
    std::pair{u"car.fill", u"categories/emoji-travel"},
    std::pair{u"cup.and.saucer.fill", u"categories/emoji-food"},
};

// Scans the table for an exact, case-sensitive match and gives an empty view when there is none.
// The view points into string literals, so it may be kept without copying.
QStringView entry(const QString &symbol)
{
    for (const auto &[name, icon] : symbols) {
        if (symbol == QStringView(name))
            return icon;
    }
    return {};
}

// Drawn by the program: the theme's question mark sits in a diamond, which
// reads as the box of a missing character.
constexpr char questionMarkInARing[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 "
    "16\"><path fill-rule=\"evenodd\" d=\"M8 0a8 8 0 1 0 0 16a8 8 0 1 0 0-16zm0 1.5a6.5 "
    "6.5 0 1 1 0 13a6.5 6.5 0 1 1 0-13z\"/><path transform=\"translate(8 8) "
    "scale(0.8) translate(-8 -8)\" d=\"M 8.152344 3.007812 c 0.726562 0.035157 "
    "1.433594 0.335938 1.96875 0.871094 c 0.855468 0.855469 1.113281 2.152344 "
    "0.652344 3.269532 c -0.332032 0.796874 -0.988282 1.390624 -1.773438 1.671874 v "
    "1.179688 h -2 v -2 c 0 -0.550781 0.449219 -1 1 -1 c 0.40625 0 0.769531 "
    "-0.242188 0.925781 -0.617188 c 0.152344 -0.375 0.070313 -0.800781 -0.21875 "
    "-1.089843 c -0.289062 -0.289063 -0.714843 -0.371094 -1.089843 -0.21875 c "
    "-0.375 0.15625 -0.617188 0.519531 -0.617188 0.925781 h -2 c 0 -1.210938 "
    "0.734375 -2.308594 1.851562 -2.769531 c 0.417969 -0.175781 0.863282 -0.246094 "
    "1.300782 -0.222657 z m -0.152344 7.992188 c 0.550781 0 1 0.449219 1 1 s "
    "-0.449219 1 -1 1 s -1 -0.449219 -1 -1 s 0.449219 -1 1 -1 z\"/></svg>";

// For "actions/list-add" this looks for "icons/Adwaita/scalable/actions/list-add-symbolic.svg" in
// the system's shared data folders. The path is empty when no folder has the file; the renderer
// then stays invalid and image() yields a null picture.
QString iconFile(QStringView icon)
{
    const QString relative = u"icons/Adwaita/scalable/" + icon + u"-symbolic.svg";
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
}

} // namespace

// Gives the name by which an icon theme knows the symbol, without its context folder: "plus" maps
// to "actions/list-add" and comes back as "list-add-symbolic". An unknown symbol gives an empty
// string. For "questionmark.circle" the result is the theme's "help-browser-symbolic", whereas
// image() draws the ring above.
QString iconName(const QString &symbol)
{
    const QStringView icon = entry(symbol);
    if (icon.isEmpty())
        return {};
    return icon.mid(icon.indexOf(u'/') + 1) + u"-symbolic";
}

// Written out by hand, since the table also holds names for buttons, such as "xmark", that are not
// offered here. Each name needs a row in the table; without one, image() would return a null
// picture and iconName() an empty string.
QStringList pickerSymbols()
{
    return {u"star.fill"_s,
            u"heart.fill"_s,
            u"bookmark.fill"_s,
            u"bolt.fill"_s,
            u"globe"_s,
            u"folder.fill"_s,
            u"doc.fill"_s,
            u"envelope.fill"_s,
            u"calendar"_s,
            u"checkmark.circle.fill"_s,
            u"gearshape.fill"_s,
            u"terminal.fill"_s,
            u"chevron.left.forwardslash.chevron.right"_s,
            u"cloud.fill"_s,
            u"house.fill"_s,
            u"briefcase.fill"_s,
            u"book.fill"_s,
            u"cart.fill"_s,
            u"shield.fill"_s,
            u"person.fill"_s,
            u"music.note"_s,
            u"play.circle.fill"_s,
            u"sparkles"_s,
            u"flame.fill"_s,
            u"leaf.fill"_s,
            u"camera.fill"_s,
            u"photo.fill"_s,
            u"film.fill"_s,
            u"gamecontroller.fill"_s,
            u"desktopcomputer"_s,
            u"laptopcomputer"_s,
            u"iphone"_s,
            u"wifi"_s,
            u"network"_s,
            u"externaldrive.fill"_s,
            u"server.rack"_s,
            u"key.fill"_s,
            u"lock.fill"_s,
            u"wrench.and.screwdriver.fill"_s,
            u"paintbrush.fill"_s,
            u"pencil"_s,
            u"lightbulb.fill"_s,
            u"flag.fill"_s,
            u"map.fill"_s,
            u"location.fill"_s,
            u"airplane"_s,
            u"car.fill"_s,
            u"cup.and.saucer.fill"_s};
}

// Renders a symbol into a square of `side` logical units, or returns a null image. The cache below
// has no lock, so calls must not overlap on different threads.
QImage image(const QString &symbol, double side, double devicePixelRatio)
{
    const QStringView icon = entry(symbol);
    if (icon.isEmpty() || side <= 0)
        return {};
    // The picture is made in device pixels: a side of 24 at ratio 1.5 gives 36.
    const int pixels = int(std::lround(side * devicePixelRatio));
    // Keyed by icon rather than symbol, so "bookmark" and "bookmark.fill" share
    // "places/user-bookmarks@36". The ratio is not part of the key: 36 units at ratio 1 finds the
    // same entry, which is why each caller's ratio is set on its own copy.
    const QString key = icon + u'@' + QString::number(pixels);
    // Symbols are drawn for every tile and button: render each size once.
    static QHash<QString, QImage> rendered;
    if (const auto found = rendered.constFind(key); found != rendered.cend()) {
        QImage copy = *found;
        // Detaches the copy when the ratio differs, leaving the cached picture as it was.
        copy.setDevicePixelRatio(devicePixelRatio);
        return copy;
    }
    QSvgRenderer renderer;
    // "own/" is no theme folder but marks the built-in drawing. Passing a QByteArray makes load()
    // read the contents; a QString would be taken as a file name.
    if (icon.startsWith(u"own/"))
        renderer.load(QByteArray(questionMarkInARing));
    else
        renderer.load(iconFile(icon));
    QImage result;
    // A tiny side can round to 0 pixels, for which the result stays null.
    if (renderer.isValid() && pixels > 0) {
        result = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, and what the drawing leaves uncovered must be
        // transparent for the recolouring below.
        result.fill(Qt::transparent);
        QSizeF size = renderer.defaultSize();
        if (size.isEmpty())
            size = QSizeF(16, 16);
        // The smaller factor makes the whole drawing fit. At 36 pixels, a 16 by 8 drawing is
        // scaled by 2.25 to 36 by 18 and centred with 9 empty rows above and below.
        const double scale = std::min(pixels / size.width(), pixels / size.height());
        const QSizeF drawn = size * scale;
        // Ends with this block, so painting is over before the picture is stored. The image's
        // ratio is still 1 here, which makes the painter's units equal to pixels; setting it
        // earlier would enlarge the drawing past the edges.
        QPainter painter(&result);
        renderer.render(
            &painter,
            QRectF(QPointF((pixels - drawn.width()) / 2, (pixels - drawn.height()) / 2), drawn));
        // SourceIn keeps the alpha already drawn and replaces the colour, so whatever colours the
        // SVG uses, only its shape is left, in black.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(result.rect(), Qt::black);
    }
    // Stored before the ratio is set, so the cached picture stays at ratio 1. Null results are
    // stored too: an icon that failed to load is not searched for again at that size while the
    // program runs.
    rendered.insert(key, result);
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

// Returns a recoloured copy and leaves the given image unchanged, so one rendered shape can serve
// many colours.
QImage tinted(const QImage &image, const QColor &color)
{
    if (image.isNull())
        return image;
    // Premultiplied ARGB guarantees an alpha channel for the blending below, whatever format came
    // in.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    // The new alpha is the old one times the colour's: a pixel at alpha 128 stays at 128 under an
    // opaque colour and drops to about 64 under a half-transparent one. Smooth edges therefore
    // survive.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The rectangle is in pixels, while the painter counts in logical units. At ratio 2 a 48-pixel
    // image is 24 units wide, so the fill reaches past its edges and is clipped.
    painter.fillRect(QRect(QPoint(0, 0), result.size()), color);
    return result;
}

} // namespace SymbolCatalog
