#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The main group of a freedesktop desktop file: what Dodazev shows of an
// application entry and whether it is one.
struct DesktopEntry {
    QString type;
    // `Name`, in the user's language where the file has it, on one line.
    QString name;
    // `Icon`: a theme name or a picture file's path.
    QString icon;
    bool hidden = false;

    bool isApplication() const { return type == u"Application" && !hidden && !name.isEmpty(); }

    // Named as a desktop file is, whatever the letters' case.
    static bool isDesktopFile(const QString &path)
    {
        return path.endsWith(u".desktop", Qt::CaseInsensitive);
    }

    // The largest desktop file read; anything larger is not an entry.
    static constexpr qint64 maximumSize = 1 << 20;

    // `locale` in the POSIX form (lang_COUNTRY.ENCODING@MODIFIER), as
    // LC_MESSAGES holds it; none without a `[Desktop Entry]` group.
    static std::optional<DesktopEntry> parse(const QByteArray &bytes, const QString &locale);
    // Reads the disk.
    static std::optional<DesktopEntry> read(const QString &path, const QString &locale);
    // The locale the user reads messages in, from the environment.
    static QString messagesLocale();
};
