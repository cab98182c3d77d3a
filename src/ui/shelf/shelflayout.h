#pragma once

#include "core/shelf/shelfgeometry.h"

#include <QColor>
#include <QFont>

class Preferences;
class ShelfContent;
class VantleCollectionView;

// Hands the shelf's geometry to the collection view: the frames of the tiles
// and of the section headers for the view's width, the fonts and colours they
// are painted with, and the tints of the groups.
class ShelfLayout {
public:
    ShelfLayout(ShelfContent &content, Preferences &preferences);

    // The tiles' label font: the chosen family (or the system's) at the
    // chosen scale of 12 points.
    QFont labelFont() const;
    // Section titles: the 12-point medium system font.
    static QFont headerFont();
    // Grouped by type, the section header already says it.
    bool showsTypeLine() const;
    ShelfGeometry geometry(double width) const;
    // Lays `collection` out for its width, with headers in `headerColor`.
    void apply(VantleCollectionView &collection, const QColor &headerColor, double matrixIconSize,
               double listIconSize) const;

private:
    ShelfContent &m_content;
    Preferences &m_preferences;
};
