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

// The files of a data file's folder, hidden ones (a save's temporary file)
// included, without the empty lock file that saves take turns on.
inline QStringList folderFiles(const QString &folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeIf([](const QString &name) { return name.endsWith(u".lock"); });
    return files;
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
