#pragma once

#include "ui/icons/iconsource.h"

// Every Vantle shows its custom symbol when it has one, else its kind's symbol.
class KindSymbolIconSource : public IconSource {
public:
    Icon icon(const Vantle &vantle, double side, double devicePixelRatio) override;
};
