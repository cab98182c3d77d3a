#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

// The symbol names the program uses ("star.fill", "folder", …) drawn with the
// desktop's symbolic icons (the Adwaita set). A symbol is a template: a
// shape whose colour is chosen where it is drawn.
namespace SymbolCatalog {

// The freedesktop icon name drawn for a symbol; empty for an unknown name.
QString iconName(const QString &symbol);
// The 48 symbols offered for custom icons, in grid order.
QStringList pickerSymbols();

// The template image of a symbol fitted into a square of `side` points,
// black in its alpha channel; a null image for an unknown name or a missing
// icon file.
QImage image(const QString &symbol, double side, double devicePixelRatio = 1);
// A template image painted in one colour.
QImage tinted(const QImage &image, const QColor &color);

} // namespace SymbolCatalog
