/*
 * Reads and resets the kernel's memory counters for this process, and supplies login-item and
 * dialog services that answer at once. To measure memory, a benchmark resets the peak, takes VmRSS
 * as its baseline, does its work, then reads VmHWM: the difference is what the work added. The
 * service classes hold no state and open nothing, so no run waits for a person.
 */
#pragma once

#include "core/ports/dialogs.h"
#include "core/ports/loginitems.h"

#include <fstream>
#include <string>

// What the benchmarks share: memory readings and silent platform services.
namespace BenchSupport {

// A field of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:").
inline long statusKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The field must start the line. stol then skips the padding and stops at the unit:
        // "VmRSS:   5124 kB" gives 5124.
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    }
    // Also the answer when the file cannot be opened, as the loop then reads no line.
    return 0;
}

// Resets the peak resident size, so that VmHWM measures what follows.
inline void resetPeakMemory()
{
    // The kernel takes 5 as the request to lower the peak to the current resident size, not to
    // zero, so a baseline still has to be subtracted.
    std::ofstream("/proc/self/clear_refs") << "5";
}

class NoLoginItems : public LoginItems {
public:
    bool isEnabled() const override { return false; }
    std::optional<QString> setEnabled(bool) override { return std::nullopt; }
};

class NoDialogs : public Dialogs {
public:
    std::optional<QString> chooseExistingFile(const QString &, const QString &,
                                              const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseSaveFile(const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseBookmarkFile() override { return std::nullopt; }
    std::optional<QString> chooseBookmarkExport(const QString &) override { return std::nullopt; }
    int ask(const QString &, const QString &, const QStringList &) override { return 2; }
    void showError(const QString &, const QString &) override {}
    void inform(const QString &, const QString &) override {}
    // An empty optional, the same as std::nullopt, not an empty string.
    std::optional<QString> chooseLocation(bool, const QString &) override { return {}; }
    QStringList chooseDestinations() override { return {}; }
    std::optional<QString> chooseApplication() override { return {}; }
    void beep() override {}
};

} // namespace BenchSupport
