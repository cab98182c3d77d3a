#pragma once

#include <QString>

#include <optional>

// What the program's menus ask of the application, whichever menu the item
// is in: the main menu's items and the tray's quick menu carry the same
// commands under the same titles. An "&" marks the letter that, with Alt,
// picks the item in an open menu.
enum class MenuCommand {
    About,
    Settings,
    Quit,
    ShowShelf,
    AddVantle,
    PasteVantle,
    Help,
    LaunchAtLogin,
    ImportBookmarks,
    ExportBookmarks,
};

inline QString menuTitle(MenuCommand command)
{
    switch (command) {
    case MenuCommand::About: return QStringLiteral("&About Dodazev");
    case MenuCommand::Settings: return QStringLiteral("Setti&ngs…");
    case MenuCommand::Quit: return QStringLiteral("&Quit Dodazev");
    case MenuCommand::ShowShelf: return QStringLiteral("&Show Dodazev");
    case MenuCommand::AddVantle: return QStringLiteral("&Add Vantle…");
    case MenuCommand::PasteVantle: return QStringLiteral("&Paste Vantle from Clipboard");
    case MenuCommand::Help: return QStringLiteral("Dodazev &Help");
    case MenuCommand::LaunchAtLogin: return QStringLiteral("Start at &Login");
    case MenuCommand::ImportBookmarks: return QStringLiteral("&Import Bookmarks…");
    case MenuCommand::ExportBookmarks: return QStringLiteral("&Export Bookmarks…");
    }
    return {};
}

// The letter a title's single "&" marks, in lower case ("&&" is an "&").
inline std::optional<QChar> mnemonic(const QString &title)
{
    for (qsizetype i = 0; i + 1 < title.size(); ++i) {
        if (title[i] != u'&')
            continue;
        if (title[i + 1] != u'&')
            return title[i + 1].toLower();
        ++i;
    }
    return std::nullopt;
}

// A title as it reads, without its mnemonic marks ("&&" is one "&").
inline QString withoutMnemonic(const QString &title)
{
    QString plain;
    plain.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == u'&' && i + 1 < title.size())
            ++i;
        plain += title[i];
    }
    return plain;
}
