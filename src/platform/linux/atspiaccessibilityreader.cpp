/*
 * Finds the window of the frontmost application on the accessibility bus. focusedWindow first gets
 * a live connection, then walks the applications the registry lists until one belongs to the
 * wanted process, and lets ActiveFrame pick among its windows. Each look makes its own session,
 * which the returned element keeps, so whatever is read from that element later draws on the same
 * time budget.
 */
#include "platform/linux/atspiaccessibilityreader.h"

#include "platform/linux/activeframe.h"
#include "platform/linux/atspibus.h"
#include "platform/linux/atspielement.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <atspi/atspi-constants.h>

using namespace Qt::StringLiterals;

AtspiAccessibilityReader::AtspiAccessibilityReader(AtspiSession::Limits limits)
    : m_limits(limits)
    // A connection of its own: another reader may disconnect its own.
    , m_connectionName(u"dodazev-accessibility-%1"_s.arg(quintptr(this), 0, 16))
{}

AtspiAccessibilityReader::~AtspiAccessibilityReader()
{
    // A non-empty address means the named connection was opened; a failed connect clears it again.
    if (!m_address.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool AtspiAccessibilityReader::isTrusted()
{
    return AtspiBus::isEnabled(m_limits.call);
}

bool AtspiAccessibilityReader::requestTrust()
{
    // Turning the switch on reports nothing back, so the answer comes from reading it again.
    AtspiBus::enable(m_limits.call);
    return isTrusted();
}

bool AtspiAccessibilityReader::connectToAccessibilityBus()
{
    const std::optional<QString> address = AtspiBus::address(m_limits.call);
    if (!address)
        return false;
    if (*address != m_address) {
        // The bus was started again since the last look.
        if (!m_address.isEmpty())
            QDBusConnection::disconnectFromBus(m_connectionName);
        m_address = *address;
    }
    // Qt returns the existing connection when the name is already in use. With an unchanged
    // address this reuses it; without the disconnect above, a new address would be ignored.
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (!bus.isConnected()) {
        // A failed connection also stays registered under its name, so it is dropped to let the
        // next look start afresh.
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_address.clear();
        return false;
    }
    return true;
}

std::shared_ptr<const AccessibleElement>
AtspiAccessibilityReader::focusedWindow(const FrontmostApplication &app)
{
    if (app.processId <= 0 || !connectToAccessibilityBus())
        return nullptr;
    auto session = std::make_shared<AtspiSession>(QDBusConnection(m_connectionName), m_limits);
    const AtspiElement registry(session, u"org.a11y.atspi.Registry"_s,
                                u"/org/a11y/atspi/accessible/root"_s);
    for (const std::shared_ptr<const AtspiElement> &application : registry.childElements()) {
        // The bus itself answers this, not the application, so a hung program that is not the
        // wanted one costs no waiting here.
        const std::optional<QVariant> owner = session->call(
            u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s,
            u"GetConnectionUnixProcessID"_s, "u"_L1, {application->service()});
        if (!owner || qint64(owner->toUInt()) != app.processId)
            continue;
        const QList<std::shared_ptr<const AtspiElement>> windows = application->childElements();
        QList<ActiveFrame::Frame> frames;
        for (const std::shared_ptr<const AtspiElement> &window : windows) {
            // A window whose states cannot be read counts as neither showing nor active. It still
            // gets a frame, because the chosen index must fit both lists.
            const quint64 states = window->states().value_or(0);
            frames << ActiveFrame::Frame{
                window->name(), bool(states & (quint64(1) << ATSPI_STATE_SHOWING)),
                bool(states & (quint64(1) << ATSPI_STATE_ACTIVE)), window->extents()};
        }
        // With no window chosen the search goes on, since the same process may own another
        // connection.
        if (const std::optional<qsizetype> chosen =
                ActiveFrame::choose(frames, app.windowTitle, app.windowGeometry))
            return windows[*chosen];
    }
    return nullptr;
}
