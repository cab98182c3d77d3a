#pragma once

#include "core/model/vantlecandidate.h"
#include "core/support/result.h"

#include <QString>

#include <optional>

class AccessibilityReader;
class BrowserScripting;
class DestinationParser;
class FrontmostApp;

// Turns the address of the tab the user is looking at in the frontmost
// browser into a candidate: by scripting the browsers that offer it, and
// otherwise by finding the window's address field through accessibility.
// Keeps no state. Every read of another application may wait for it, so
// callers run a capture away from the windows' thread.
namespace BrowserCapture {

struct Services {
    const FrontmostApp &frontmost;
    BrowserScripting &scripting;
    AccessibilityReader &accessibility;
    const DestinationParser &parser;
};

// The search's limits: elements taken from the queue, and the depth below
// which no children are read.
constexpr int elementLimit = 300;
constexpr int depthLimit = 12;

Result<VantleCandidate> capture(const Services &services);

// A web address with a host, named as the parser names it; none for
// anything else.
std::optional<VantleCandidate> webCandidate(const QString &text, const DestinationParser &parser);

// The script that asks a browser of a known family for its front tab's
// address; none for other applications.
std::optional<QString> script(const QString &identifier);

namespace Message {
QString noBrowser();
QString scriptingRefused();
QString accessibilityOff();
// The capture turned the service on just now.
QString accessibilityTurnedOn();
QString noWindow();
QString noAddress();
} // namespace Message

} // namespace BrowserCapture
