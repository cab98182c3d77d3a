#pragma once

#include <QString>

#include <optional>

// Runs a short script in a browser that offers scripting, with the browser's
// answer or the error number it failed with. Where the platform has no such
// scripting, every run ends with neither.
class BrowserScripting {
public:
    struct Outcome {
        std::optional<QString> text;
        std::optional<int> errorNumber;
    };

    // The error number of a browser that the user has not allowed this
    // program to script.
    static constexpr int notPermitted = -1743;

    virtual ~BrowserScripting() = default;
    virtual Outcome run(const QString &source) = 0;
};
