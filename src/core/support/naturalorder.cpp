#include "core/support/naturalorder.h"

#include <QCollator>

namespace {

const QCollator &collator()
{
    // QCollator is not safe to share between threads; one a thread.
    thread_local const QCollator instance = [] {
        // The C locale collates by code point and ignores numeric mode; the
        // root collation keeps the promised order there.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator c(locale);
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return instance;
}

} // namespace

namespace NaturalOrder {

int compare(const QString &a, const QString &b)
{
    return collator().compare(a, b);
}

bool less(const QString &a, const QString &b)
{
    return compare(a, b) < 0;
}

bool lessThenExact(const QString &a, const QString &b)
{
    if (const int order = compare(a, b); order != 0)
        return order < 0;
    return a < b;
}

} // namespace NaturalOrder

QCollatorSortKey NaturalOrder::sortKey(const QString &text)
{
    return collator().sortKey(text);
}
