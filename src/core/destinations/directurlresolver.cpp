#include "core/destinations/directurlresolver.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool looksLikeDomain(QString host)
{
    // One dot at the end, as in "example.com.", is allowed and must not count as an empty label.
    if (host.endsWith(u'.'))
        host.chop(1);
    const QStringList labels = host.split(u'.', Qt::KeepEmptyParts);
    if (labels.size() < 2)
        return false;
    return std::all_of(labels.cbegin(), labels.cend(), [](const QString &label) {
        if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        return std::all_of(label.cbegin(), label.cend(),
                           [](QChar c) { return c.isLetter() || c.isDigit() || c == u'-'; });
    });
}

} // namespace

std::optional<QUrl> DirectURLResolver::url(const QString &typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.contains(u'@') ||
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    const bool schemeAdded = !text.contains(u"://"_s);
    if (schemeAdded)
        text.prepend(u"https://"_s);

    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    if (!url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    if (schemeAdded && !looksLikeDomain(url.host()))
        return std::nullopt;
    return url;
}
