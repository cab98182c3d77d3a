#pragma once

#include <QString>

#include <optional>

// Starting the application when the user logs in.
class LoginItems {
public:
    virtual ~LoginItems() = default;
    virtual bool isEnabled() const = 0;
    // None on success, else the reason, for the user.
    virtual std::optional<QString> setEnabled(bool enabled) = 0;
};
