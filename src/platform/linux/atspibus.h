#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The desktop's accessibility bus, as the session bus knows it (org.a11y.Bus):
// whether accessibility is on, turning it on, and where the bus is. Each call
// waits `timeout` at most; any thread may call.
namespace AtspiBus {

bool isEnabled(std::chrono::milliseconds timeout);
void enable(std::chrono::milliseconds timeout);
// None when the session bus does not say.
std::optional<QString> address(std::chrono::milliseconds timeout);

} // namespace AtspiBus
