#pragma once

// The desktop's tray, as the StatusNotifierItem protocol has it: a host on
// the session bus draws an item's icon by its name, in the panel's colours.
namespace StatusNotifierHost {

// A StatusNotifierWatcher answers on the session bus.
bool isPresent();

} // namespace StatusNotifierHost
