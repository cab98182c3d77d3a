#pragma once

#include <QString>
#include <QStringList>

// Hierarchical tags: "/" separates levels, so "Work/Research" is the level
// "Research" inside "Work". The stored tag text is never changed by these rules.
namespace TagPath {

// The non-empty levels of a tag ("Work//Research/" gives Work, Research).
QStringList levels(const QString &tag);

// The levels joined with "/": the tag's path.
QString path(const QString &tag);

// How deep the tag tree goes: the levels of a deeper tag fold into this one.
constexpr qsizetype deepestLevel = 32;

// The tag's path and every ancestor path: "Work", "Work/Research", …, at most
// deepestLevel of them: a deeper tag's own path stands last for all of its
// remaining levels. Linear in the tag's length, whatever its depth.
QStringList pathAndAncestors(const QString &tag);

// Whether a tag belongs under `path`: equal to it, or beginning with it and "/".
bool isUnder(const QString &tag, const QString &path);

} // namespace TagPath
