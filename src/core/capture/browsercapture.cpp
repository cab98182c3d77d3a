/*
 * Finds the web address shown in the frontmost browser by trying sources in a fixed order.
 * capture() first runs a script for the browsers listed here, then asks the focused window for its
 * address through accessibility, and only if the window reports none searches its elements for an
 * address field. Text from all three sources passes through webCandidate(), which decides what
 * counts as a web address. Each way of failing returns a text from Message that tells the user
 * what to do next.
 */
#include "core/capture/browsercapture.h"

#include "core/destinations/destinationparser.h"
#include "core/ports/accessibilityreader.h"
#include "core/ports/browserscripting.h"
#include "core/ports/frontmostapp.h"
#include "core/support/platformtexts.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <deque>
#include <utility>

using namespace Qt::StringLiterals;

namespace BrowserCapture {

namespace {

// Browsers that answer to the same AppleScript phrase for the front tab's address.
struct BrowserFamily {
    QStringList identifiers;
    QString property;
};

// Identifiers are compared exactly, so each release channel needs its own entry.
const QList<BrowserFamily> &scriptableFamilies()
{
    static const QList<BrowserFamily> families{
        {{u"com.apple.Safari"_s, u"com.apple.SafariTechnologyPreview"_s},
         u"URL of current tab of front window"_s},
        {{u"com.google.Chrome"_s, u"com.google.Chrome.beta"_s, u"com.google.Chrome.canary"_s,
          u"com.microsoft.edgemac"_s, u"com.microsoft.edgemac.Beta"_s, u"com.brave.Browser"_s,
          u"com.vivaldi.Vivaldi"_s, u"company.thebrowser.Browser"_s},
         u"URL of active tab of front window"_s},
    };
    return families;
}

// The words that mark an address field, in the order they are tried.
const QStringList &addressFieldKeywords()
{
    static const QStringList keywords{u"url"_s, u"address"_s, u"location"_s, u"search or enter"_s};
    return keywords;
}

bool isAddressField(const AccessibleElement &element)
{
    // The keywords are in lower case and match anywhere, so an identifier such as "urlbar-input"
    // qualifies through "url".
    const QString words = (element.identifier() + u' ' + element.description()).toLower();
    const QStringList &keywords = addressFieldKeywords();
    return std::any_of(keywords.cbegin(), keywords.cend(),
                       [&words](const QString &keyword) { return words.contains(keyword); });
}

// Breadth-first through the window, never into page content: a page may
// hold a field that looks like the address bar.
std::optional<VantleCandidate> searchAddressField(std::shared_ptr<const AccessibleElement> window,
                                                  const DestinationParser &parser)
{
    // Each element waits with its depth; the window itself is at depth 0.
    std::deque<std::pair<std::shared_ptr<const AccessibleElement>, int>> queue;
    queue.emplace_back(std::move(window), 0);
    int taken = 0;
    while (!queue.empty() && taken < elementLimit) {
        // The element is moved out before pop_front() destroys its place in the queue.
        const auto [element, depth] = std::move(queue.front());
        queue.pop_front();
        ++taken;
        const AccessibleRole role = element->role();
        // The document uses up one of the counted elements, but its children are not queued.
        if (role == AccessibleRole::WebDocument)
            continue;
        if (role == AccessibleRole::TextField && isAddressField(*element)) {
            // A matching field that is empty or holds something other than a web address does not
            // end the search; a later field may still give one.
            if (const std::optional<QString> value = element->value()) {
                if (std::optional<VantleCandidate> candidate = webCandidate(*value, parser))
                    return candidate;
            }
        }
        // Elements at depth 12 are still examined themselves; only their children are left out.
        if (depth < depthLimit) {
            for (std::shared_ptr<const AccessibleElement> &child : element->children())
                queue.emplace_back(std::move(child), depth + 1);
        }
    }
    return std::nullopt;
}

} // namespace

// The identifier goes into the script only after it matched an entry of the table, so no other
// text can become part of the script. The timeout limits how long a capture waits for a browser
// that does not answer.
std::optional<QString> script(const QString &identifier)
{
    for (const BrowserFamily &family : scriptableFamilies()) {
        if (family.identifiers.contains(identifier)) {
            return u"with timeout of 5 seconds\ntell application id \""_s + identifier +
                   u"\" to return "_s + family.property + u"\nend timeout"_s;
        }
    }
    return std::nullopt;
}

std::optional<VantleCandidate> webCandidate(const QString &text, const DestinationParser &parser)
{
    std::optional<VantleCandidate> candidate = parser.candidate(text);
    if (!candidate || candidate->kind != VantleKind::Web)
        return std::nullopt;
    const QUrl url(candidate->target);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    // A name and password in the address (which a browser may keep out of
    // sight) would be stored in the library, and the library travels
    // between computers.
    if (!url.userInfo().isEmpty())
        return webCandidate(url.toString(QUrl::RemoveUserInfo), parser);
    return candidate;
}

Result<VantleCandidate> capture(const Services &services)
{
    using Failure = Result<VantleCandidate>;
    const std::optional<FrontmostApplication> app = services.frontmost.frontmost();
    // This program's own window in front counts as no browser.
    if (!app || app->identifier.isEmpty() || app->isThisApplication)
        return Failure::failure(Message::noBrowser());

    if (const std::optional<QString> source = script(app->identifier)) {
        const BrowserScripting::Outcome outcome = services.scripting.run(*source);
        // A script that fails, or returns something other than a web address, is not final: the
        // capture goes on through accessibility.
        if (outcome.text) {
            if (std::optional<VantleCandidate> candidate =
                    webCandidate(*outcome.text, services.parser))
                return std::move(*candidate);
        }
        // The one script error that ends the capture, because the user can lift it by giving
        // permission.
        if (outcome.errorNumber == BrowserScripting::notPermitted)
            return Failure::failure(Message::scriptingRefused());
    }

    // This capture ends here even when the request succeeds; the two messages tell the user what
    // is needed before the next try.
    if (!services.accessibility.isTrusted()) {
        // Browsers read the switch when they start, or (Firefox) when first asked.
        return Failure::failure(services.accessibility.requestTrust()
                                    ? Message::accessibilityTurnedOn()
                                    : Message::accessibilityOff());
    }
    std::shared_ptr<const AccessibleElement> window = services.accessibility.focusedWindow(*app);
    if (!window)
        return Failure::failure(Message::noWindow());
    // A window that reports an address settles the result, whether or not it is a web address.
    if (const std::optional<QString> address = window->url()) {
        if (std::optional<VantleCandidate> candidate = webCandidate(*address, services.parser))
            return std::move(*candidate);
        // The tab shows no web page (an empty tab, a local file): what its
        // address field holds is whatever the user typed there.
        return Failure::failure(Message::noAddress());
    }
    if (std::optional<VantleCandidate> candidate =
            searchAddressField(std::move(window), services.parser))
        return std::move(*candidate);
    return Failure::failure(Message::noAddress());
}

namespace Message {

QString noBrowser()
{
    return u"Use the Favorite to Dodazev shortcut while a browser is active."_s;
}

QString scriptingRefused()
{
    // The platform's text is set into the middle of a sentence here and in accessibilityOff(), so
    // it has to read as an instruction without a full stop.
    return u"Allow Dodazev to read this browser: "_s + PlatformText::accessibilitySetting() +
           u", then try again."_s;
}

QString accessibilityOff()
{
    return u"For Firefox and other browsers, "_s + PlatformText::accessibilitySetting() +
           u", then press the shortcut again. Restart a Chromium-based browser after that (or "
           u"start it with --force-renderer-accessibility)."_s;
}

QString accessibilityTurnedOn()
{
    return u"Dodazev turned on your desktop’s assistive technologies to read browsers. Press the "
           u"shortcut again in Firefox; restart a Chromium-based browser first (or start it with "
           u"--force-renderer-accessibility)."_s;
}

QString noWindow()
{
    return u"No active browser window was found."_s;
}

// Used both when the window's own address is no web address and when the search finds no field.
QString noAddress()
{
    return u"This app doesn’t expose an active web address. Copy the URL and use Paste Vantle "
           u"from Clipboard instead."_s;
}

} // namespace Message

} // namespace BrowserCapture
