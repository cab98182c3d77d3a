/*
 * Reads one accessible object by remote calls made through the shared session. Nothing is cached:
 * each getter asks the application again and spends the session's time. Child elements are built
 * on the same session, so a walk over the tree, such as the search in url, stops getting answers
 * everywhere once the session has given up.
 */
#include "platform/linux/atspielement.h"

#include "core/capture/browsercapture.h"
#include "platform/linux/atspisession.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QMap>

#include <atspi/atspi-constants.h>
#include <deque>

using namespace Qt::StringLiterals;

namespace {

const QString accessibleInterface = u"org.a11y.atspi.Accessible"_s;

// The shift is done in 64 bits because state numbers go past 31.
constexpr quint64 bit(AtspiStateType state)
{
    return quint64(1) << unsigned(state);
}

} // namespace

AtspiElement::AtspiElement(std::shared_ptr<AtspiSession> session, QString service, QString path)
    : m_session(std::move(session))
    , m_service(std::move(service))
    , m_path(std::move(path))
{}

std::optional<uint> AtspiElement::roleNumber() const
{
    const std::optional<QVariant> reply =
        m_session->call(m_service, m_path, accessibleInterface, u"GetRole"_s, "u"_L1);
    if (!reply)
        return std::nullopt;
    return (*reply).toUInt();
}

AccessibleRole AtspiElement::role() const
{
    // An unreadable role falls to Other, just as an unlisted one does.
    switch (roleNumber().value_or(ATSPI_ROLE_INVALID)) {
    case ATSPI_ROLE_DOCUMENT_WEB: return AccessibleRole::WebDocument;
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_COMBO_BOX: return AccessibleRole::TextField;
    default: return AccessibleRole::Other;
    }
}

std::optional<quint64> AtspiElement::states() const
{
    const std::optional<QVariant> reply =
        m_session->call(m_service, m_path, accessibleInterface, u"GetState"_s, "au"_L1);
    if (!reply)
        return std::nullopt;
    // The state set arrives as two 32-bit words, the low one first: {2, 1} becomes 0x100000002,
    // which has bits 1 and 32 set. A shorter list is refused rather than read past its end.
    const QList<uint> words = qdbus_cast<QList<uint>>((*reply));
    if (words.size() < 2)
        return std::nullopt;
    const quint64 bits = quint64(words[0]) | quint64(words[1]) << 32;
    // A defunct object's other bits mean nothing any more, so it is reported like one that could
    // not be read.
    if (bits & bit(ATSPI_STATE_DEFUNCT))
        return std::nullopt;
    return bits;
}

std::optional<QString> AtspiElement::textProperty(const QString &name) const
{
    const std::optional<QVariant> value =
        m_session->property(m_service, m_path, accessibleInterface, name);
    if (!value)
        return std::nullopt;
    return value->toString();
}

QString AtspiElement::identifier() const
{
    // Toolkits that predate the property give the identifier as the "id"
    // attribute (Firefox: "urlbar-input").
    QString id = textProperty(u"AccessibleId"_s).value_or(QString());
    if (!id.isEmpty())
        return id;
    // The second call is made only when the property is missing or empty; without an "id"
    // attribute the result is an empty string.
    const std::optional<QVariant> reply =
        m_session->call(m_service, m_path, accessibleInterface, u"GetAttributes"_s, "a{ss}"_L1);
    if (!reply)
        return QString();
    return qdbus_cast<QMap<QString, QString>>((*reply)).value(u"id"_s);
}

QString AtspiElement::name() const
{
    return textProperty(u"Name"_s).value_or(QString());
}

std::optional<QRect> AtspiElement::extents() const
{
    // The type matters: D-Bus marshals by type, and a plain int would go out as a signed argument,
    // while GetExtents takes an unsigned one.
    constexpr uint screenCoordinates = 0;
    const std::optional<QVariant> reply =
        m_session->call(m_service, m_path, u"org.a11y.atspi.Component"_s, u"GetExtents"_s,
                        "(iiii)"_L1, {screenCoordinates});
    if (!reply)
        return std::nullopt;
    // The session has already matched the signature, so the structure is known to hold four
    // integers.
    const auto argument = reply->value<QDBusArgument>();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return QRect(x, y, width, height);
}

QString AtspiElement::description() const
{
    const QString name = this->name();
    const QString description = textProperty(u"Description"_s).value_or(QString());
    // When either part is empty the sum is just the other one, with no stray space; "Search" and
    // "bar" give "Search bar".
    if (name.isEmpty() || description.isEmpty())
        return name + description;
    return name + u' ' + description;
}

std::optional<QString> AtspiElement::value() const
{
    // The range from 0 to -1 asks for the whole text.
    const std::optional<QVariant> reply =
        m_session->call(m_service, m_path, u"org.a11y.atspi.Text"_s, u"GetText"_s, "s"_L1, {0, -1});
    if (!reply)
        return std::nullopt;
    return (*reply).toString();
}

QList<std::shared_ptr<const AtspiElement>> AtspiElement::childElements() const
{
    const std::optional<QVariant> reply =
        m_session->call(m_service, m_path, accessibleInterface, u"GetChildren"_s, "a(so)"_L1);
    // A failed call gives an empty list, so callers cannot tell it from an element without
    // children.
    QList<std::shared_ptr<const AtspiElement>> children;
    if (!reply)
        return children;
    const auto argument = (*reply).value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        // A child may live on another connection than its parent, so its service comes from the
        // reply and not from m_service.
        children << std::make_shared<const AtspiElement>(m_session, service, path.path());
    }
    argument.endArray();
    return children;
}

QList<std::shared_ptr<const AccessibleElement>> AtspiElement::children() const
{
    const QList<std::shared_ptr<const AtspiElement>> elements = childElements();
    // A list of derived pointers does not convert to a list of base pointers, so it is built again
    // item by item.
    return {elements.cbegin(), elements.cend()};
}

std::optional<QString> AtspiElement::documentAddress() const
{
    const std::optional<QVariant> reply = m_session->call(
        m_service, m_path, u"org.a11y.atspi.Document"_s, u"GetAttributes"_s, "a{ss}"_L1);
    if (!reply)
        return std::nullopt;
    const auto attributes = qdbus_cast<QMap<QString, QString>>((*reply));
    // Firefox names it DocURL, Chromium URI.
    for (const QString &key : {u"DocURL"_s, u"URI"_s}) {
        // An empty value counts as missing, and the next key is tried.
        const QString address = attributes.value(key);
        if (!address.isEmpty())
            return address;
    }
    return std::nullopt;
}

std::optional<QString> AtspiElement::url() const
{
    // The page the window shows: the web document that is showing, looked
    // for as far as the address field would be. A browser
    // keeps the documents of background tabs in its tree, and may put a popup
    // with a document of its own (Chromium's address suggestions) inside its
    // window as a frame: neither is entered.
    std::deque<std::pair<std::shared_ptr<const AtspiElement>, int>> queue;
    // The search starts at the children, at depth 1. This element may itself be a frame, which the
    // role test below would pass over.
    for (std::shared_ptr<const AtspiElement> &child : childElements())
        queue.emplace_back(std::move(child), 1);
    int taken = 0;
    // The walk is breadth first, and each element taken counts towards the limit, even one that is
    // then skipped. Once the session has given up, further calls would return nothing, so the loop
    // ends early.
    while (!queue.empty() && taken < BrowserCapture::elementLimit && !m_session->gaveUp()) {
        const auto [element, depth] = std::move(queue.front());
        queue.pop_front();
        ++taken;
        const std::optional<uint> role = element->roleNumber();
        // An element with an unreadable role is skipped together with its subtree.
        if (!role || *role == ATSPI_ROLE_FRAME)
            continue;
        if (*role == ATSPI_ROLE_DOCUMENT_WEB) {
            const std::optional<quint64> states = element->states();
            // The first showing document settles the search, even if it gives no address.
            if (states && (*states & bit(ATSPI_STATE_SHOWING)))
                return element->documentAddress();
            continue;
        }
        // Children are queued only below the limit, so the deepest elements taken lie exactly at
        // depthLimit.
        if (depth < BrowserCapture::depthLimit) {
            for (std::shared_ptr<const AtspiElement> &child : element->childElements())
                queue.emplace_back(std::move(child), depth + 1);
        }
    }
    return std::nullopt;
}
