#pragma once

#include "core/json/jsonbuffer.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringView>
#include <QUuid>

#include <functional>
#include <limits>
#include <string_view>
#include <vector>

// A small streaming JSON emitter writing UTF-8 into a caller-owned buffer that
// can be reused from one document to the next (the writer clears it first).
//
// Strings are written with standard escaping plus an escaped solidus ("\/");
// other characters, non-ASCII included, are written as they are. Members come
// out in the order they are written: callers write them sorted by name.
class JsonWriter {
public:
    enum class Layout {
        Compact,
        Pretty, // two-space indents, " : " between name and value
    };

    JsonWriter(JsonBuffer &out, Layout layout);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    // A member name. Names of this format are ASCII and need no escaping.
    void key(std::string_view name);
    // A member name taken from data (map keys): escaped like any string.
    void key(QStringView name);

    void string(QStringView text);
    void integer(qint64 value);
    void unsignedInteger(quint64 value);
    void number(double value);
    void boolean(bool value);
    void null();
    void date(const QDateTime &date);
    void uuid(const QUuid &id);
    void base64(const QByteArray &bytes);

    // Hands the bytes written so far to `drain`, and empties the buffer, at each
    // place marked with `mayDrain` where there are at least `pieceSize` of
    // them; `drain()` hands over the rest. Nothing more is handed over once
    // `drain` returns false or a value could not be written (see ok()): what is
    // written after is dropped.
    using Drain = std::function<bool(std::string_view)>;
    void setDrain(size_t pieceSize, Drain drain);
    // A place between two values, where the bytes so far are whole characters.
    // False once nothing more is handed over: the caller may stop writing.
    bool mayDrain()
    {
        if (m_out.size() >= m_pieceSize)
            return drain();
        return !m_stopped;
    }
    // False when this piece or an earlier one was not handed over. Only with a
    // drain set.
    bool drain();

    // False once a value could not be written faithfully: an invalid date or a
    // number that is not finite. The output is then unusable.
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    void put(char c) { m_out.append(c); }
    void put(std::string_view text) { m_out.append(text); }
    void beforeValue();
    // A line break and the current indent, after a comma when `comma`.
    void newline(bool comma);
    void appendEscaped(QStringView text);
    void fail(const QString &message);

    JsonBuffer &m_out;
    Layout m_layout;
    // One entry a level: whether the container already holds an element (not
    // a vector<bool>, whose bits are slower to reach on every value).
    std::vector<unsigned char> m_hasElements;
    bool m_afterKey = false;
    Drain m_drain;
    // Without a drain, the whole document stays in the buffer.
    size_t m_pieceSize = std::numeric_limits<size_t>::max();
    bool m_stopped = false;
    QString m_error;
};
