#pragma once

#include "core/model/vantle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the icon picker has chosen for one Vantle, and the rules of its
// controls: which mode the choice is in, what Save stores, what is enabled,
// and the status line.
class IconPickerState {
public:
    enum class Mode { Automatic, Symbol, Emoji, Image };

    inline static const QString automaticStatus =
        QStringLiteral("Use the app, file, or website icon.");
    inline static const QString unreadableFile = QStringLiteral("Could not read this file.");
    inline static const QString unusableImage =
        QStringLiteral("Could not read this image. Choose another file or URL.");
    inline static const QString imageReady = QStringLiteral("Image ready. Choose Save to apply.");
    inline static const QString loadingImage = QStringLiteral("Loading image…");
    inline static const QString notAWebAddress =
        QStringLiteral("Enter an HTTP or HTTPS image URL.");
    inline static const QString loadFailed =
        QStringLiteral("Could not load the image. Check the URL and try again.");

    // The picker's state for a Vantle; `accentHex` colours a symbol that has
    // no colour of its own.
    static IconPickerState from(const Vantle &vantle, const QString &accentHex);

    // The 48 emoji of the grid, in order.
    static QStringList gridEmoji();

    Mode mode() const;
    // The Vantle with its four custom-icon fields as chosen; `emojiPNG`
    // renders the chosen emoji.
    Vantle applied(const Vantle &vantle,
                   const std::function<std::optional<QByteArray>(const QString &)> &emojiPNG) const;

    bool saveEnabled() const;
    bool wellsEnabled() const { return !automatic; }
    bool colorEnabled() const { return mode() == Mode::Symbol; }
    bool showsURLRow() const { return !automatic && usesImage && urlOpen; }
    bool showsEmojiRow() const { return !automatic && !usesImage && emojiOpen; }
    // The content height: taller while a row of its own is shown.
    int height() const { return showsURLRow() || showsEmojiRow() ? 408 : 356; }

    // The "Automatic" box or the colour changed.
    void selectionChanged();
    // A cell of the grid: "symbol:…", "emoji:…"; false in automatic mode.
    bool chooseGridItem(const QString &identifier);
    // The emoji field's text changed: its first character, if any, is the
    // emoji; true when the field should show that character alone.
    bool emojiTyped(const QString &text);
    // The icon well and the image well.
    void leaveImageMode();
    void enterImageMode();
    // The URL field asks for a download: the generation it must answer with,
    // or none (and the status says why) when the text is not a web address.
    std::optional<int> startDownload(const QString &text);
    // The download or file gave these bytes, already a normalised PNG (or none
    // when they were not a usable image).
    void acceptImage(const std::optional<QByteArray> &png, const QString &name);
    void downloadFailed();
    void fileUnreadable();
    // A file was chosen: any download under way no longer counts.
    void abandonDownload();

    bool automatic = false;
    std::optional<QString> emoji;
    bool usesImage = false;
    std::optional<QByteArray> imageData;
    QString symbol = QStringLiteral("star.fill");
    QString imageName = QStringLiteral("Choose image");
    QString colorHex;
    bool urlOpen = false;
    bool emojiOpen = false;
    bool loading = false;
    int generation = 0;
    QString status;
};
