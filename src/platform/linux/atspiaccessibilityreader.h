#pragma once

#include "core/ports/accessibilityreader.h"
#include "platform/linux/atspisession.h"

#include <QString>

// Other applications' windows through AT-SPI, spoken over D-Bus: the session
// bus says whether the accessibility bus is on and where it is; on it, the
// registry lists the applications, each with the process that owns its
// connection. Every call is bounded (AtspiSession), so this may wait for a
// slow application but never hangs with it. Used from one thread at a time.
class AtspiAccessibilityReader : public AccessibilityReader {
public:
    explicit AtspiAccessibilityReader(AtspiSession::Limits limits = {});
    ~AtspiAccessibilityReader() override;

    // The desktop's accessibility switch (org.a11y.Status.IsEnabled).
    bool isTrusted() override;
    // Turns the switch on. Toolkits that read it while running (Firefox,
    // GTK) answer from then on; Chromium reads it only when it starts. The
    // desktop remembers the switch for later sessions.
    bool requestTrust() override;
    std::shared_ptr<const AccessibleElement>
    focusedWindow(const FrontmostApplication &app) override;

private:
    bool connectToAccessibilityBus();

    AtspiSession::Limits m_limits;
    QString m_connectionName;
    QString m_address;
};
