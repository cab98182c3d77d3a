#pragma once

#include "core/json/jsoncodec.h"
#include "core/model/vantlelibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Data files as another computer reads and writes them.
namespace LibraryFiles {

// A file's bytes; none when it cannot be read.
inline QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The library in a file; version -1 when it cannot be read.
inline VantleLibrary read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    JsonCodec codec;
    auto library = codec.decodeLibrary(file.readAll());
    return library ? std::move(library).value() : VantleLibrary{.version = -1};
}

inline void write(const QString &path, const VantleLibrary &library)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    JsonCodec codec;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(codec.encodeLibrary(library)->toByteArray());
}

} // namespace LibraryFiles
