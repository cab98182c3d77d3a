#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

// The per-user store of typed settings. A value stored with another type
// reads as absent.
class DefaultsStore {
public:
    using TextMap = QMap<QString, QString>;

    virtual ~DefaultsStore() = default;

    virtual std::optional<bool> boolean(const QString &key) const = 0;
    virtual std::optional<qint64> integer(const QString &key) const = 0;
    // An integer reads as a double too, as numbers do in property lists.
    virtual std::optional<double> number(const QString &key) const = 0;
    virtual std::optional<QString> text(const QString &key) const = 0;
    virtual std::optional<QByteArray> bytes(const QString &key) const = 0;
    virtual std::optional<TextMap> textMap(const QString &key) const = 0;

    virtual void setBoolean(const QString &key, bool value) = 0;
    virtual void setInteger(const QString &key, qint64 value) = 0;
    virtual void setNumber(const QString &key, double value) = 0;
    virtual void setText(const QString &key, const QString &value) = 0;
    virtual void setBytes(const QString &key, const QByteArray &value) = 0;
    virtual void setTextMap(const QString &key, const TextMap &value) = 0;
    virtual void remove(const QString &key) = 0;
};
