#pragma once

#include "wayland/firefoxsession.h"

#include <QString>
#include <QTest>

#include <functional>

// The browser tests' scenario, the same on every Wayland desktop, with
// Firefox on page one in front: the capture action opens the add editor with
// the page's address; then page two's address, copied in Firefox, is what the
// paste action opens it with. Return saves each. A desktop gives its own way
// to see the window in front and to press keys.
struct BrowserDesktop {
    // The title of the window that has the keyboard; empty when none.
    std::function<QString()> active;
    // Presses one key or combination: "n", "ctrl+l", "ctrl+c" or "Return".
    std::function<bool(const QString &)> press;
    // Gives Firefox the keyboard back after the editor closed, where the
    // desktop does not.
    std::function<bool()> focusBrowser = [] {
        return true;
    };

    bool inFront(const QString &title, int timeout = 60000) const
    {
        return QTest::qWaitFor([&] { return active().startsWith(title); }, timeout);
    }

    // Waits for the editor to have the keyboard, then saves with Return.
    void saveInTheEditor() const
    {
        QVERIFY2(inFront(QStringLiteral("Add Vantle"), 20000), qPrintable(active()));
        QVERIFY(press(QStringLiteral("Return")));
    }

    void captureTheTabInFront(const FirefoxSession &session) const
    {
        QVERIFY(FirefoxSession::activate(QStringLiteral("capture-tab")));
        saveInTheEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(session.saved(session.base + QStringLiteral("one.html")), 15000);
    }

    void pasteWhatTheBrowserCopied(const FirefoxSession &session) const
    {
        QVERIFY(focusBrowser());
        QVERIFY2(inFront(QStringLiteral("Probe Page One")), qPrintable(active()));
        // Pressed again while the page does not come: a key before the page
        // had the keyboard went elsewhere.
        const auto arrived = [this] {
            return press(QStringLiteral("n")) && inFront(QStringLiteral("Probe Page Two"), 2000);
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), 30000);
        // Copied again until the clipboard holds it: a copy right after the
        // page came may find the address field not yet selected.
        const QString two = session.base + QStringLiteral("two.html");
        const auto copied = [this, &two] {
            return press(QStringLiteral("ctrl+l")) && press(QStringLiteral("ctrl+c")) &&
                   QTest::qWaitFor([&two] { return FirefoxSession::clipboard() == two; }, 3000);
        };
        if (!QTest::qWaitFor(copied, 40000)) {
            QFAIL(qPrintable(QStringLiteral("the clipboard holds “%1”; in front: “%2”")
                                 .arg(FirefoxSession::clipboard(), active())));
        }

        QVERIFY(FirefoxSession::activate(QStringLiteral("paste")));
        saveInTheEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(session.saved(two), 15000);
    }
};
