/*
 * Finds the focused window by one of two routes. frontmost() first asks sway for its tree and
 * searches the JSON for the focused node; without an answer it walks the accessibility bus from
 * the registry to the applications and their frames. Both routes fill a FrontmostApplication, but
 * only the accessibility one sets a geometry. The object keeps nothing between calls except its
 * limits.
 */
#include "platform/linux/waylandfrontmostapp.h"

#include "platform/linux/atspibus.h"
#include "platform/linux/atspielement.h"
#include "platform/linux/swayipc.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <atspi/atspi-constants.h>

using namespace Qt::StringLiterals;

namespace {

// Nodes of sway's tree that are not windows.
bool isContainer(const QJsonObject &node)
{
    const QString type = node[u"type"_s].toString();
    return type == u"root"_s || type == u"output"_s || type == u"workspace"_s;
}

// Searches depth first, copies the first focused window into the caller's `found` and returns its
// address, or null when the subtree has none. The copy is needed because the child objects are
// temporaries.
const QJsonObject *findFocused(const QJsonObject &node, int depth, QJsonObject &found)
{
    // Bounds the recursion, however deeply the JSON is nested.
    if (depth > 64)
        return nullptr;
    if (node[u"focused"_s].toBool() && !isContainer(node)) {
        found = node;
        return &found;
    }
    // Floating windows hang in a list of their own; a missing list reads as an empty array.
    for (const QString &list : {u"nodes"_s, u"floating_nodes"_s}) {
        for (const QJsonValue child : node[list].toArray()) {
            if (findFocused(child.toObject(), depth + 1, found))
                return &found;
        }
    }
    return nullptr;
}

} // namespace

WaylandFrontmostApp::WaylandFrontmostApp(AtspiSession::Limits limits)
    : m_limits(limits)
{}

std::optional<FrontmostApplication> WaylandFrontmostApp::fromSwayTree(const QByteArray &tree)
{
    QJsonObject focused;
    // Malformed JSON turns into an empty object and so ends here too.
    if (!findFocused(QJsonDocument::fromJson(tree).object(), 0, focused))
        return std::nullopt;
    FrontmostApplication app;
    // Native Wayland windows have an app id; X11 ones (XWayland) a class.
    app.identifier = focused[u"app_id"_s].toString();
    if (app.identifier.isEmpty())
        app.identifier = focused[u"window_properties"_s][u"class"_s].toString();
    app.processId = focused[u"pid"_s].toInteger();
    app.windowTitle = focused[u"name"_s].toString();
    app.isThisApplication = app.processId == QCoreApplication::applicationPid();
    return app;
}

std::optional<FrontmostApplication> WaylandFrontmostApp::frontmost() const
{
    // An answer from sway is final: a tree without a focused window gives none and does not fall
    // through to accessibility.
    if (const std::optional<QByteArray> tree = SwayIpc::request(SwayIpc::Message::GetTree))
        return fromSwayTree(*tree);
    return fromAccessibility();
}

std::optional<FrontmostApplication> WaylandFrontmostApp::fromAccessibility() const
{
    if (!AtspiBus::isEnabled(m_limits.call))
        return FrontmostApplication{.identifier = u"unknown"_s};
    const std::optional<QString> address = AtspiBus::address(m_limits.call);
    if (!address)
        return std::nullopt;
    // A connection of this call's own: another thread may be asking too.
    const QString name = u"dodazev-frontmost-%1"_s.arg(quintptr(QThread::currentThreadId()), 0, 16);
    std::optional<FrontmostApplication> found;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(*address, name);
        if (bus.isConnected()) {
            auto session = std::make_shared<AtspiSession>(bus, m_limits);
            const AtspiElement registry(session, u"org.a11y.atspi.Registry"_s,
                                        u"/org/a11y/atspi/accessible/root"_s);
            int activeFrames = 0;
            for (const std::shared_ptr<const AtspiElement> &application :
                 registry.childElements()) {
                for (const std::shared_ptr<const AtspiElement> &frame :
                     application->childElements()) {
                    // States that could not be read count as none set, so the frame is passed
                    // over.
                    const quint64 states = frame->states().value_or(0);
                    const quint64 wanted =
                        (quint64(1) << ATSPI_STATE_ACTIVE) | (quint64(1) << ATSPI_STATE_SHOWING);
                    if ((states & wanted) != wanted)
                        continue;
                    ++activeFrames;
                    // The bus daemon knows which process owns the application's connection. If it
                    // cannot say, the process id is 0 and the window is not taken for this
                    // program's own.
                    const std::optional<QVariant> owner =
                        session->call(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                      u"org.freedesktop.DBus"_s, u"GetConnectionUnixProcessID"_s,
                                      "u"_L1, {application->service()});
                    // A later active frame overwrites an earlier one; the count decides below
                    // whether the result stands.
                    found = FrontmostApplication{
                        .identifier = application->name(),
                        .processId = owner ? qint64(owner->toUInt()) : 0,
                        .windowTitle = frame->name(),
                        .windowGeometry = frame->extents(),
                        .isThisApplication =
                            owner && qint64(owner->toUInt()) == QCoreApplication::applicationPid()};
                }
            }
            // Two frames that say they are active: neither can be believed.
            if (activeFrames != 1)
                found.reset();
        }
    }
    // The block above has let go of the bus, the session and the elements by now; a connection
    // still referenced would stay open.
    QDBusConnection::disconnectFromBus(name);
    return found;
}
