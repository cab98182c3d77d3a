/*
 * Keeps every setting as a QVariant in one hash, under its key. A getter answers only when the
 * stored type is exactly the one it asks for; number() alone also takes an integer. The setters go
 * through set(), which, like remove(), calls changedValues() once the hash holds the new state, so
 * an override can save what it finds there. Nothing here locks.
 */
#pragma once

#include "core/ports/defaultsstore.h"

#include <QHash>

// Settings kept in memory: for tests, and as the base of the file-backed store.
class MemoryDefaultsStore : public DefaultsStore {
public:
    std::optional<bool> boolean(const QString &key) const override { return get<bool>(key); }
    std::optional<qint64> integer(const QString &key) const override { return get<qint64>(key); }
    std::optional<double> number(const QString &key) const override
    {
        // A whole number may be stored as an integer: a stored 3 fails the first test and comes
        // back from the second as 3.0. The reverse does not hold, and integer() gives nothing for
        // a stored 3.0.
        if (const auto value = get<double>(key))
            return value;
        if (const auto value = get<qint64>(key))
            return double(*value);
        return std::nullopt;
    }
    std::optional<QString> text(const QString &key) const override { return get<QString>(key); }
    std::optional<QByteArray> bytes(const QString &key) const override
    {
        return get<QByteArray>(key);
    }
    std::optional<TextMap> textMap(const QString &key) const override { return get<TextMap>(key); }

    void setBoolean(const QString &key, bool value) override { set(key, value); }
    void setInteger(const QString &key, qint64 value) override { set(key, value); }
    void setNumber(const QString &key, double value) override { set(key, value); }
    void setText(const QString &key, const QString &value) override { set(key, value); }
    void setBytes(const QString &key, const QByteArray &value) override { set(key, value); }
    void setTextMap(const QString &key, const TextMap &value) override
    {
        set(key, QVariant::fromValue(value));
    }
    void remove(const QString &key) override
    {
        // The hook runs even when the key was not there.
        m_values.remove(key);
        changedValues();
    }

    // A view of the live hash, not a copy: later writes show through it.
    const QHash<QString, QVariant> &values() const { return m_values; }

protected:
    // Called after every change; the file-backed store writes its file here.
    virtual void changedValues() {}
    // Does not call changedValues(), so a subclass can load its values without setting off a save.
    void replaceValues(QHash<QString, QVariant> values) { m_values = std::move(values); }

private:
    template <typename T> std::optional<T> get(const QString &key) const
    {
        const auto found = m_values.constFind(key);
        // The type is compared because QVariant would convert: the text "12" would otherwise read
        // as the integer 12.
        if (found == m_values.cend() || found->metaType() != QMetaType::fromType<T>())
            return std::nullopt;
        return found->template value<T>();
    }
    void set(const QString &key, const QVariant &value)
    {
        // Replaces a value of any type, so after setText() on a key, boolean() finds nothing
        // there.
        m_values.insert(key, value);
        changedValues();
    }

    QHash<QString, QVariant> m_values;
};
