/*
 * Falls back from the custom symbol to the kind's when the catalog returns a null image, and marks
 * either result as a template to be tinted.
 */
#include "ui/icons/kindsymboliconsource.h"

#include "ui/icons/symbolcatalog.h"

IconSource::Icon KindSymbolIconSource::icon(const Vantle &vantle, double side,
                                            double devicePixelRatio)
{
    if (vantle.customSymbolName) {
        QImage custom = SymbolCatalog::image(*vantle.customSymbolName, side, devicePixelRatio);
        if (!custom.isNull())
            return {custom, true};
    }
    return {SymbolCatalog::image(vantle.kind.symbol(), side, devicePixelRatio), true};
}
