#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// Member names of the top-level JSON object in `json`, in written order.
inline QStringList memberNames(const QByteArray &json)
{
    QStringList names;
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // QJsonObject sorts its keys, so read the order from the text itself.
    qsizetype depth = 0;
    bool inString = false;
    qsizetype start = -1;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                if (depth == 1) {
                    qsizetype j = i + 1;
                    while (j < json.size() && (json[j] == ' ' || json[j] == '\n'))
                        ++j;
                    if (j < json.size() && json[j] == ':')
                        names << QString::fromUtf8(json.mid(start, i - start));
                }
            }
        } else if (c == '"') {
            inString = true;
            start = i + 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    Q_ASSERT(names.size() == object.size());
    return names;
}
