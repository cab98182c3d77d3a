// Captures the front browser tab the way the program does and prints what it
// found, or prints the active window's accessibility tree as the capture sees
// it: for finding out what a browser exposes.
//   capturetool          the candidate ("web <target> <name>") or the message
//   capturetool --tree   the active window's elements, breadth-first order
#include "core/capture/browsercapture.h"
#include "core/destinations/destinationparser.h"
#include "platform/linux/atspiaccessibilityreader.h"
#include "platform/linux/atspielement.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/linux/nobrowserscripting.h"
#include "platform/linux/x11frontmostapp.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <deque>

namespace {

// Text goes out through fputs and not as a printf format, so a percent sign in a window title or
// an address prints as it is.
void print(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
}

int printTree(AtspiAccessibilityReader &reader, const X11FrontmostApp &frontmost)
{
    const std::optional<FrontmostApplication> app = frontmost.frontmost();
    if (!app) {
        print(QStringLiteral("no active window"));
        return 1;
    }
    // A window without known geometry is printed as 0,0 0x0.
    const QRect place = app->windowGeometry.value_or(QRect());
    print(QStringLiteral("class %1, process %2, title \"%3\", at %4,%5 %6x%7")
              .arg(app->identifier)
              .arg(app->processId)
              .arg(app->windowTitle)
              .arg(place.x())
              .arg(place.y())
              .arg(place.width())
              .arg(place.height()));
    // The cast is needed for calls such as extents() and childElements(). It gives null both when
    // the reader finds no window and when the element is of another type, and both end in the same
    // message.
    const auto window = std::dynamic_pointer_cast<const AtspiElement>(reader.focusedWindow(*app));
    if (!window) {
        print(QStringLiteral("no active accessible window"));
        return 1;
    }
    const std::optional<QRect> extents = window->extents();
    if (extents) {
        print(QStringLiteral("chosen frame \"%1\" at %2,%3 %4x%5")
                  .arg(window->name())
                  .arg(extents->x())
                  .arg(extents->y())
                  .arg(extents->width())
                  .arg(extents->height()));
    }
    print(QStringLiteral("window url: %1").arg(window->url().value_or(QStringLiteral("(none)"))));
    // Each entry pairs an element with its depth below the window. Taking from the front and
    // adding children at the back gives the breadth-first order, so a line's indent shows its
    // level, but its parent need not be the line above.
    std::deque<std::pair<std::shared_ptr<const AtspiElement>, int>> queue{{window, 0}};
    int taken = 0;
    while (!queue.empty() && taken < 400) {
        // The pair is copied, so the element stays alive after pop_front() removes its entry.
        const auto [element, depth] = queue.front();
        queue.pop_front();
        ++taken;
        const AccessibleRole role = element->role();
        QString line = QStringLiteral("%1 d%2 role %3 [%4] id=%5")
                           .arg(taken)
                           .arg(depth)
                           .arg(element->roleNumber().value_or(0))
                           .arg(element->description(), element->identifier());
        if (role == AccessibleRole::TextField)
            line += QStringLiteral(" value=%1").arg(element->value().value_or(QStringLiteral("-")));
        print(QString(depth * 2, u' ') + line);
        // A web document gets its own line but its children are not queued, so a long page cannot
        // use up the 400 elements before the rest of the browser's window is listed.
        if (role == AccessibleRole::WebDocument)
            continue;
        for (const std::shared_ptr<const AtspiElement> &child : element->childElements())
            queue.emplace_back(child, depth + 1);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    X11FrontmostApp frontmost;
    NoBrowserScripting scripting;
    AtspiAccessibilityReader accessibility;
    if (QCoreApplication::arguments().contains(QStringLiteral("--tree")))
        return printTree(accessibility, frontmost);

    InodeBookmarks bookmarks;
    const DestinationParser parser(bookmarks);
    QElapsedTimer timer;
    timer.start();
    // The timer covers the capture alone: the readers and the parser are built before it starts,
    // and it is read before anything is printed.
    const Result<VantleCandidate> result =
        BrowserCapture::capture({frontmost, scripting, accessibility, parser});
    const qint64 elapsed = timer.elapsed();
    if (!result) {
        print(result.error());
        return 1;
    }
    // One arg() call fills all three places in a single pass, so an escape such as %20 inside the
    // target is not taken for a placeholder.
    print(QStringLiteral("%1 %2 %3").arg(result->kind.rawValue(), result->target, result->name));
    // The time goes to stderr, which leaves only the candidate on stdout.
    std::fprintf(stderr, "%lld ms\n", static_cast<long long>(elapsed));
    return 0;
}
