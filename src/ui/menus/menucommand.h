#pragma once

#include <QString>

// What the program's menus ask of the application, whichever menu the item
// is in: the main menu's items and the tray's quick menu carry the same
// commands under the same titles.
enum class MenuCommand {
    About,
    Settings,
    Hide,
    Quit,
    ShowShelf,
    AddVantle,
    PasteVantle,
    Help,
    LaunchAtLogin,
};

inline QString menuTitle(MenuCommand command)
{
    switch (command) {
    case MenuCommand::About: return QStringLiteral("About Dodazev");
    case MenuCommand::Settings: return QStringLiteral("Settings…");
    case MenuCommand::Hide: return QStringLiteral("Hide Dodazev");
    case MenuCommand::Quit: return QStringLiteral("Quit Dodazev");
    case MenuCommand::ShowShelf: return QStringLiteral("Show Dodazev");
    case MenuCommand::AddVantle: return QStringLiteral("Add Vantle…");
    case MenuCommand::PasteVantle: return QStringLiteral("Paste Vantle from Clipboard");
    case MenuCommand::Help: return QStringLiteral("Dodazev Help");
    case MenuCommand::LaunchAtLogin: return QStringLiteral("Launch at Login");
    }
    return {};
}
