#include "ui/shelf/appearance.h"

#include "ui/support/contraststyle.h"

#include <QApplication>
#include <QPalette>

#include <optional>

namespace Appearance {

namespace {

// A colour set for a role sets it in every state: a disabled control would
// read as an enabled one.
void withDisabledText(QPalette &palette, const QColor &text)
{
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText,
          QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, text);
}

std::optional<AppearanceChoice> &applied()
{
    static std::optional<AppearanceChoice> choice;
    return choice;
}

std::optional<QPalette> &desktop()
{
    static std::optional<QPalette> palette;
    return palette;
}

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x1E, 0x1E, 0x1E);
    const QColor base(0x28, 0x28, 0x28);
    const QColor text(0xF2, 0xF2, 0xF2);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x8C, 0x8C, 0x8C));
    palette.setColor(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    withDisabledText(palette, QColor(0x6E, 0x6E, 0x6E));
    return palette;
}

QPalette lightPalette()
{
    QPalette palette;
    const QColor text(0x1D, 0x1D, 0x1F);
    palette.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0xF4, 0xF4, 0xF4));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xF0));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x8E, 0x8E, 0x93));
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x7A, 0xFF));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    withDisabledText(palette, QColor(0xA3, 0xA3, 0xA6));
    return palette;
}

} // namespace

QPalette palette(bool dark)
{
    return dark ? darkPalette() : lightPalette();
}

void apply(AppearanceChoice choice)
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    // Every widget hears of a new palette: only when the choice changes.
    if (applied() == choice)
        return;
    // Leaving the desktop's look: what it is now is what the tray shows.
    if (!applied() || applied() == AppearanceChoice::System)
        desktop() = QGuiApplication::palette();
    ContrastStyle::install();
    applied() = choice;
    switch (choice) {
    case AppearanceChoice::System:
        // An empty palette gives the desktop's own back.
        QApplication::setPalette(QPalette());
        break;
    case AppearanceChoice::Light: QApplication::setPalette(lightPalette()); break;
    case AppearanceChoice::Dark: QApplication::setPalette(darkPalette()); break;
    }
}

QPalette desktopPalette()
{
    // In the desktop's look the application's palette is the desktop's own,
    // and follows it when the desktop's theme changes.
    if (!applied() || applied() == AppearanceChoice::System)
        return QGuiApplication::palette();
    return desktop().value_or(QGuiApplication::palette());
}

bool isDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace Appearance
