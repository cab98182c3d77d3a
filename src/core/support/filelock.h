#pragma once

#include <QString>

#include <chrono>
#include <optional>

// An advisory lock (flock) on a file of its own, held while the object lives.
// Processes that take it around a read-change-write of another file never
// overlap there; the lock file itself holds nothing.
class FileLock {
public:
    // Waits up to `patience` for the lock (polling, so only on a worker
    // thread); none when another holder kept it that long or the lock file
    // cannot be opened.
    static std::optional<FileLock> acquire(const QString &path, std::chrono::milliseconds patience);

    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    ~FileLock();

private:
    explicit FileLock(int descriptor)
        : m_descriptor(descriptor)
    {}

    int m_descriptor = -1;
};
