#pragma once

#include <QString>

#include <utility>
#include <variant>

// The outcome of an operation that can fail for the user: a value, or a message
// that says what went wrong.
template <typename T> class Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {}

    static Result failure(QString message)
    {
        return Result(std::in_place_index<1>, std::move(message));
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T *operator->() const { return &value(); }
    const T &operator*() const & { return value(); }

    // Empty when the operation succeeded.
    QString error() const { return ok() ? QString() : std::get<1>(m_state); }

private:
    template <size_t I, typename V>
    Result(std::in_place_index_t<I> index, V &&value)
        : m_state(index, std::forward<V>(value))
    {}
    std::variant<T, QString> m_state;
};
