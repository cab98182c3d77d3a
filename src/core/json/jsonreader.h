#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <array>
#include <cstring>
#include <exception>
#include <simdjson.h>
#include <string_view>
#include <vector>

// Strict reading of values from a parsed JSON document. A value of the wrong
// type, or a required member that is missing, throws JsonReadError carrying the
// place in the document; the codec turns it into one message for the user.
namespace JsonReader {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;
using Array = simdjson::dom::array;

// Where a value sits in the document ("items[3].kind"), built on the stack as
// the reader descends and only turned into text when something is wrong.
class Path {
public:
    Path() = default;
    Path(const Path &parent, std::string_view member)
        : m_parent(&parent)
        , m_member(member)
    {}
    Path(const Path &parent, size_t index)
        : m_parent(&parent)
        , m_index(index)
        , m_isIndex(true)
    {}

    QString toString() const;

private:
    const Path *m_parent = nullptr;
    std::string_view m_member;
    size_t m_index = 0;
    bool m_isIndex = false;
};

class JsonReadError : public std::exception {
public:
    explicit JsonReadError(QString message)
        : m_message(std::move(message))
    {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "JSON read error"; }

private:
    QString m_message;
};

[[noreturn]] void fail(const Path &path, const QString &problem);

// Texts that recur across a document (tags, device identifiers) are read once
// and shared between records, which saves an allocation each time they recur.
// Lives no longer than the parsed document it points into.
class StringPool {
public:
    QString string(Element value, const Path &path);
    QString string(std::string_view text);

private:
    // Open addressing over a power-of-two table, at most half full: a lookup is
    // one hash of the text and, almost always, one comparison.
    struct Slot {
        quint64 hash = 0;
        std::string_view text;
        QString string;
        bool used = false;
    };
    void grow();

    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

bool isNull(Element value);
Object object(Element value, const Path &path);
Array array(Element value, const Path &path);
std::string_view stringView(Element value, const Path &path);
QString string(Element value, const Path &path);
// An integer, or a number with an exact integral value ("1.0") in range.
qint64 int64(Element value, const Path &path);
quint32 uint32(Element value, const Path &path);
double number(Element value, const Path &path);
bool boolean(Element value, const Path &path);
QDateTime date(Element value, const Path &path);
QUuid uuid(Element value, const Path &path);
QByteArray base64(Element value, const Path &path);

// Maps the member names of one object type to their positions, so a decoder
// reads every member once, in document order, and can tell which required
// members were missing. Names are found through a small open-addressing hash
// table built at compile time: one comparison for almost every member.
template <size_t N> class MemberTable {
public:
    constexpr explicit MemberTable(const std::array<std::string_view, N> &names)
        : m_names(names)
    {
        for (auto &slot : m_slots)
            slot = -1;
        for (size_t i = 0; i < N; ++i) {
            size_t slot = hash(names[i]);
            while (m_slots[slot] >= 0)
                slot = (slot + 1) % slotCount;
            m_slots[slot] = static_cast<signed char>(i);
        }
    }

    // Position of `name`, or -1 for a member this type ignores.
    int indexOf(std::string_view name) const
    {
        if (name.empty())
            return -1;
        for (size_t slot = hash(name);; slot = (slot + 1) % slotCount) {
            const int index = m_slots[slot];
            if (index < 0 || sameText(m_names[static_cast<size_t>(index)], name))
                return index;
        }
    }

    // Throws for the first required member (a bit set in `required`) that is not
    // in `seen`.
    void requireAll(quint64 seen, quint64 required, const Path &path) const
    {
        const quint64 missing = required & ~seen;
        if (missing == 0)
            return;
        for (size_t i = 0; i < N; ++i) {
            if (missing & (quint64(1) << i))
                fail(path, QStringLiteral("the member \"%1\" is missing")
                               .arg(QString::fromLatin1(
                                   m_names[i].data(), static_cast<qsizetype>(m_names[i].size()))));
        }
    }

private:
    static_assert(N <= 64, "member sets are tracked in 64-bit masks");
    // At least four times as many slots as names keeps probe chains short.
    static constexpr size_t slotCount = N * 4 < 32 ? 32 : 128;

    // Member names are short: compared a word at a time, in line, rather than
    // through a call to memcmp for every member of every record.
    static bool sameText(std::string_view a, std::string_view b)
    {
        const size_t size = a.size();
        if (size != b.size())
            return false;
        const auto load8 = [](const char *p) {
            quint64 word;
            std::memcpy(&word, p, 8);
            return word;
        };
        const auto load4 = [](const char *p) {
            quint32 word;
            std::memcpy(&word, p, 4);
            return word;
        };
        if (size >= 8) {
            // Whole words, then the last eight bytes (overlapping the one before).
            for (size_t i = 0; i + 8 < size; i += 8) {
                if (load8(a.data() + i) != load8(b.data() + i))
                    return false;
            }
            return load8(a.data() + size - 8) == load8(b.data() + size - 8);
        }
        if (size >= 4)
            return load4(a.data()) == load4(b.data()) &&
                   load4(a.data() + size - 4) == load4(b.data() + size - 4);
        for (size_t i = 0; i < size; ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }

    static constexpr size_t hash(std::string_view name)
    {
        if (name.empty())
            return 0;
        const auto first = static_cast<unsigned char>(name.front());
        const auto last = static_cast<unsigned char>(name.back());
        const auto middle = static_cast<unsigned char>(name[name.size() / 2]);
        return (name.size() * 31 + first * 7 + middle * 3 + last) % slotCount;
    }

    std::array<std::string_view, N> m_names;
    std::array<signed char, slotCount> m_slots{};
};

} // namespace JsonReader
