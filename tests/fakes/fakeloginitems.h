/*
 * Keeps the login setting in a bool; while `refusal` is set, setEnabled() returns that text and
 * changes nothing.
 */
#pragma once

#include "core/ports/loginitems.h"

class FakeLoginItems : public LoginItems {
public:
    bool isEnabled() const override { return enabled; }
    std::optional<QString> setEnabled(bool value) override
    {
        if (refusal)
            return refusal;
        enabled = value;
        return std::nullopt;
    }
    bool enabled = false;
    std::optional<QString> refusal;
};
