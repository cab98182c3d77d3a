#pragma once

#include <QString>

// File-system path texts as the library stores them.
namespace Paths {

// "~" or "~/…" becomes the home folder, "~user/…" that user's home folder; any
// other text is returned unchanged.
QString expandTilde(const QString &path);

// Tilde expanded, "." and ".." resolved, doubled and trailing "/" removed.
QString standardized(const QString &path);

} // namespace Paths
