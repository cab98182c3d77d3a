#pragma once

#include "core/ports/pasteboard.h"

class QMimeData;

// A pasteboard over Qt's MIME data (the clipboard's or a drop's):
// "text/uri-list" gives the URLs, "text/plain" the text.
class MimeDataPasteboard : public Pasteboard {
public:
    // `data` may be null (an empty clipboard) and must outlive this object.
    explicit MimeDataPasteboard(const QMimeData *data)
        : m_data(data)
    {}

    QList<QUrl> urls() const override;
    std::optional<QString> string() const override;

private:
    const QMimeData *m_data;
};
