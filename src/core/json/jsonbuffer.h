#pragma once

#include <QByteArrayView>

#include <cstring>
#include <memory>
#include <string_view>

// The bytes of a document being written. Growing it neither clears the new
// memory nor gives any back: a buffer kept from one save to the next is
// written over without allocating, clearing or faulting in pages again.
class JsonBuffer {
public:
    void clear() { m_length = 0; }
    size_t size() const { return m_length; }
    const char *data() const { return m_data.get(); }
    QByteArrayView view() const
    {
        return QByteArrayView(m_data.get(), static_cast<qsizetype>(m_length));
    }
    std::string_view text() const { return std::string_view(m_data.get(), m_length); }

    // Room for `count` more bytes at the end; `commit` then takes what was used.
    char *reserve(size_t count)
    {
        if (m_length + count > m_capacity)
            grow(m_length + count);
        return m_data.get() + m_length;
    }
    void commit(size_t count) { m_length += count; }

    void append(char c) { *reserve(1) = c, ++m_length; }
    void append(std::string_view text)
    {
        std::memcpy(reserve(text.size()), text.data(), text.size());
        m_length += text.size();
    }
    char &back() { return m_data[m_length - 1]; }

private:
    void grow(size_t needed)
    {
        const size_t capacity = std::max(needed, m_capacity * 2 + 4096);
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_length)
            std::memcpy(data.get(), m_data.get(), m_length);
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    size_t m_length = 0;
    size_t m_capacity = 0;
};
