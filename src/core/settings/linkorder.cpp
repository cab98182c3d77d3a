#include "core/settings/linkorder.h"

#include "core/support/naturalorder.h"

#include <algorithm>

QList<Vantle> LinkOrder::byName(QList<Vantle> items)
{
    std::stable_sort(items.begin(), items.end(), [](const Vantle &a, const Vantle &b) {
        return NaturalOrder::less(a.name, b.name);
    });
    return items;
}

QList<Vantle> LinkOrder::byNameThenTarget(QList<Vantle> items)
{
    std::stable_sort(items.begin(), items.end(), [](const Vantle &a, const Vantle &b) {
        if (const int order = NaturalOrder::compare(a.name, b.name); order != 0)
            return order < 0;
        // UTF-16 order differs from code-point order only past U+FFFF, so the
        // targets are compared as UCS-4.
        return a.target.normalized(QString::NormalizationForm_C).toUcs4() <
               b.target.normalized(QString::NormalizationForm_C).toUcs4();
    });
    return items;
}
