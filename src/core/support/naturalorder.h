#pragma once

#include <QCollatorSortKey>
#include <QString>

// The order of names and tags for display: the file manager's order, letter
// case ignored and digit runs compared by value ("a9" before "a10").
namespace NaturalOrder {

bool less(const QString &a, const QString &b);
int compare(const QString &a, const QString &b);
// Natural order, and texts equal in it ("a", "A") by their characters: the
// same order whatever order, or hash iteration, they came in.
bool lessThenExact(const QString &a, const QString &b);

// A key that compares like `compare`; worth making once per text when the
// same texts are sorted again and again.
QCollatorSortKey sortKey(const QString &text);

} // namespace NaturalOrder
