/*
 * Answers Qt's lookup of "Meta" in the "QShortcut" context with "Super"; any other text gets a
 * null string.
 */
#include "ui/menus/keynametranslator.h"

#include <cstring>

QString KeyNameTranslator::translate(const char *context, const char *sourceText,
                                     const char * /*disambiguation*/, int /*n*/) const
{
    if (context && sourceText && std::strcmp(context, "QShortcut") == 0 &&
        std::strcmp(sourceText, "Meta") == 0)
        return QStringLiteral("Super");
    // A null string means no translation here, so Qt goes on to its other translators and then the
    // source text.
    return {};
}
