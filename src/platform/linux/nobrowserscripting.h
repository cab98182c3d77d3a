#pragma once

#include "core/ports/browserscripting.h"

// Browsers on Linux offer no scripting from outside: every script finds
// nothing, and capture goes on with accessibility.
class NoBrowserScripting : public BrowserScripting {
public:
    Outcome run(const QString &) override { return {}; }
};
