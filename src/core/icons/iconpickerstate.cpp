/*
 * Holds the choices of the icon picker as plain values and translates them from and to the custom
 * icon fields of a Vantle. `from` fills the state, the control handlers change it, and `applied`
 * writes the result into a copy. The mode is not stored but derived from `automatic`, `usesImage`
 * and `emoji`, so a handler switches modes by changing those. Downloads are told apart by a
 * generation number, which the caller has to compare, since the methods that take a result do not
 * receive it.
 */
#include "core/icons/iconpickerstate.h"

#include "core/support/boundedrequest.h"

#include <QTextBoundaryFinder>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The first character as the reader sees it (an emoji with its modifiers).
QString firstCharacter(const QString &text)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = boundaries.toNextBoundary();
    return end > 0 ? text.left(end) : text;
}

} // namespace

IconPickerState IconPickerState::from(const Vantle &vantle, const QString &accentHex)
{
    IconPickerState state;
    state.automatic = !vantle.customIconData && !vantle.customSymbolName;
    state.emoji = vantle.customEmoji;
    // An emoji is stored together with its rendered picture, so icon data alone does not mean
    // image mode; the absence of an emoji decides.
    state.usesImage = vantle.customIconData && !vantle.customEmoji;
    state.imageData = vantle.customIconData;
    state.symbol = vantle.customSymbolName.value_or(u"star.fill"_s);
    state.imageName = state.imageData ? u"Custom image"_s : u"Choose image"_s;
    // The accent is only a starting value, but `applied` stores whatever colour is held here, so
    // saving a symbol makes it the symbol's own colour.
    state.colorHex = vantle.customSymbolColor.value_or(accentHex);
    state.status = state.automatic ? automaticStatus : QString();
    return state;
}

QStringList IconPickerState::gridEmoji()
{
    // In grid order, eight a row; six carry the emoji presentation selector.
    static const QStringList emoji =
        QStringLiteral("😀 😎 🥰 🤔 🤖 👻 👽 💩 "
                       "😺 🐶 🦊 🐼 🦁 🐸 🦄 🦋 "
                       "🐝 🐙 🌻 🌵 🌲 🍀 🌈 ☀\uFE0F "
                       "🌙 ⭐ 🔥 ⚡ ❄\uFE0F 💧 🌍 🚀 "
                       "🛸 ✈\uFE0F 🚗 🏠 🏖\uFE0F 🎯 🎨 🎮 "
                       "🎵 🎬 📚 💡 🔑 🛠\uFE0F 💎 ❤\uFE0F")
            .split(u' ');
    return emoji;
}

IconPickerState::Mode IconPickerState::mode() const
{
    // The order is the rule: automatic hides every other choice, an image hides an emoji, and an
    // emoji hides the symbol, which is always present as the last resort.
    if (automatic)
        return Mode::Automatic;
    if (usesImage)
        return Mode::Image;
    return emoji ? Mode::Emoji : Mode::Symbol;
}

Vantle IconPickerState::applied(
    const Vantle &vantle,
    const std::function<std::optional<QByteArray>(const QString &)> &emojiPNG) const
{
    Vantle result = vantle;
    const Mode chosen = mode();
    // In image mode the emoji has to be dropped, or `from` would read the saved picture back as an
    // emoji.
    result.customEmoji = !automatic && !usesImage ? emoji : std::nullopt;
    switch (chosen) {
    case Mode::Image: result.customIconData = imageData; break;
    // The dereference relies on `mode`, which answers Emoji only when `emoji` holds a value.
    case Mode::Emoji: result.customIconData = emojiPNG(*emoji); break;
    default: result.customIconData.reset();
    }
    result.customSymbolName = chosen == Mode::Symbol ? std::optional(symbol) : std::nullopt;
    result.customSymbolColor = chosen == Mode::Symbol ? std::optional(colorHex) : std::nullopt;
    return result;
}

bool IconPickerState::saveEnabled() const
{
    // A running download blocks Save only in image mode, even if an earlier image is still held.
    return mode() != Mode::Image || (imageData && !loading);
}

void IconPickerState::selectionChanged()
{
    status = automatic ? automaticStatus : QString();
}

bool IconPickerState::chooseGridItem(const QString &identifier)
{
    if (automatic)
        return false;
    if (identifier.startsWith(u"symbol:")) {
        // The prefix "symbol:" has seven characters, so "symbol:star.fill" leaves "star.fill".
        symbol = identifier.sliced(7);
        // A leftover emoji would win over the new symbol in `mode`.
        emoji.reset();
        emojiOpen = false;
    } else if (identifier.startsWith(u"emoji:")) {
        emoji = identifier.sliced(6);
        emojiOpen = false;
    } else if (identifier == u"more" || identifier == u"palette") {
        // These cells only open the emoji row; the current emoji or symbol stays until a character
        // is chosen.
        usesImage = false;
        emojiOpen = true;
        return true;
    }
    usesImage = false;
    status.clear();
    return true;
}

bool IconPickerState::emojiTyped(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Clearing the field keeps the previous emoji.
    if (trimmed.isEmpty())
        return false;
    emoji = firstCharacter(trimmed);
    usesImage = false;
    return true;
}

void IconPickerState::leaveImageMode()
{
    // In automatic mode the status line explains that mode and must stay.
    if (automatic)
        return;
    usesImage = false;
    status.clear();
}

void IconPickerState::enterImageMode()
{
    usesImage = true;
    status.clear();
}

std::optional<int> IconPickerState::startDownload(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // Refused text changes only the status: the generation and `loading` stay, so a download
    // already under way still counts.
    if (!url.isValid() || url.host().isEmpty() || !BoundedRequest::isWebAddress(url)) {
        status = notAWebAddress;
        return std::nullopt;
    }
    // A second request raises the number from 1 to 2, for example, so the answer carrying 1 can be
    // recognised as outdated.
    ++generation;
    loading = true;
    status = loadingImage;
    return generation;
}

void IconPickerState::acceptImage(const std::optional<QByteArray> &png, const QString &name)
{
    loading = false;
    // The image held before is kept, so Save can still store it after an unusable one.
    if (!png) {
        status = unusableImage;
        return;
    }
    imageData = png;
    imageName = name;
    status = imageReady;
}

void IconPickerState::downloadFailed()
{
    loading = false;
    status = loadFailed;
}

void IconPickerState::fileUnreadable()
{
    loading = false;
    status = unreadableFile;
}

void IconPickerState::abandonDownload()
{
    // The new number outdates the running download, whose answer may still arrive.
    ++generation;
    loading = false;
    urlOpen = false;
}
