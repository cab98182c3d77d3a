/*
 * Reads the MIME data afresh at each call; no data at all and data of another kind both give an
 * empty answer.
 */
#include "platform/mimedatapasteboard.h"

#include <QMimeData>

QList<QUrl> MimeDataPasteboard::urls() const
{
    if (!m_data || !m_data->hasUrls())
        return {};
    QList<QUrl> result;
    // Invalid URLs drop out singly, so the result may be empty even though hasUrls() was true.
    for (const QUrl &url : m_data->urls()) {
        if (url.isValid())
            result.append(url);
    }
    return result;
}

std::optional<QString> MimeDataPasteboard::string() const
{
    if (!m_data || !m_data->hasText())
        return std::nullopt;
    return m_data->text();
}
