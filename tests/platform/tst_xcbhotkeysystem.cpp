/*
 * Tests global shortcuts against a running X server. A registry on top of the XCB hot key system
 * grabs combinations, xdotool sends key presses through the server, and a second X connection that
 * owns the focused window tells whether a press was taken by a grab or passed through. init()
 * builds a fresh system, log, registry and other client for each test, and cleanup() takes the
 * registry down before the system under it. Registered actions raise m_fired, so a test presses,
 * waits and then compares. The key table and session tests send no keys: they check mappings and
 * how the environment decides the reach.
 */
#include "core/shortcuts/globalhotkeyregistry.h"
#include "core/shortcuts/shortcutrecordingstate.h"
#include "fakes/fakehotkeysystem.h"
#include "platform/linux/hotkeysystems.h"
#include "platform/linux/macoskeymap.h"
#include "platform/linux/xcbhotkeysystem.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <X11/keysym.h>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

using namespace Qt::StringLiterals;

namespace {

// Another X client with a focused window of its own: the application that is
// in front while the user presses a global shortcut.
class OtherClient {
public:
    // Opens a connection separate from Qt's, so the server treats this object as another program:
    // its grabs compete with those under test, and its window gets the keys that no grab takes.
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_connection);
        // Only key presses are asked for, so releases and exposures do not pile up in the queue
        // that drainSlashPresses() reads.
        const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                          &events);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
        // Focus can only go to a viewable window: wait until the map is done.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        // A second round trip: the server handles one client's requests in order, so this reply
        // means the focus request has been processed before a test presses anything.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        // Throws away presses already queued, so that the first count of a test starts from zero.
        drainSlashPresses();
    }
    // Closing the connection also makes the server destroy the window and drop the grabs made
    // through it, so no combination stays held for the next test.
    ~OtherClient() { xcb_disconnect(m_connection); }

    // Holds a combination on the root window, as another program would.
    bool grab(xcb_keysym_t keysym, quint16 modifiers)
    {
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        // A grab matches exactly these modifiers; with NumLock on, the same keys would be a
        // different combination to the server.
        const auto cookie = xcb_grab_key_checked(m_connection, 1, m_root, modifiers, codes[0],
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Waits for the server's verdict. Null means the grab is held; an error means it was
        // refused, as when another client already holds the combination.
        xcb_generic_error_t *error = xcb_request_check(m_connection, cookie);
        free(codes);
        xcb_key_symbols_free(symbols);
        free(error);
        return !error;
    }

    // Presses of the "/" key delivered to the focused window so far (the
    // modifier keys pressed with it always reach the window).
    int drainSlashPresses()
    {
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, XK_slash);
        // X keycodes start at 8, so 0 matches no press when the layout has no slash key.
        const xcb_keycode_t slash = codes ? codes[0] : 0;
        free(codes);
        xcb_key_symbols_free(symbols);
        int presses = 0;
        xcb_flush(m_connection);
        // Polling returns null at once when nothing is queued, so callers wait with settle()
        // first. Events read here are gone: a later call counts only newer presses.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The top bit of response_type marks events made by SendEvent; without the mask 0x82
            // would not be seen as the key press 0x02.
            if ((event->response_type & 0x7F) == XCB_KEY_PRESS &&
                reinterpret_cast<xcb_key_press_event_t *>(event)->detail == slash)
                ++presses;
            free(event);
        }
        return presses;
    }

    // Whether the server's NumLock state is on, from the pointer's modifier mask.
    bool numLockOn()
    {
        xcb_query_pointer_reply_t *reply =
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
        // NumLock is bound to Mod2 in the usual X layouts. Without a reply the answer is off.
        const bool on = reply && (reply->mask & XCB_MOD_MASK_2);
        free(reply);
        return on;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_window_t m_window;
};

// Blocks until xdotool has exited. A failed QCOMPARE returns only from this helper: the failure is
// recorded, but the calling test goes on.
void pressKeys(const QString &keys)
{
    QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, keys}), 0);
}

// Gives the key press time to travel and any action time to run.
void settle()
{
    // qWait keeps the event loop running, so X events are handled meanwhile; a plain sleep would
    // hold back the very action a test wants to rule out.
    QTest::qWait(300);
}

// The modifiers are Carbon bits: 2048 for Option plus 256 for Command gives 2304. Option is Alt
// and Command is Ctrl here, so the tests press it as ctrl+alt+slash.
const KeyboardShortcut optionCommandSlash{44, 2304, u"⌥⌘/"_s};

} // namespace

class TestXcbHotKeySystem : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void keyTable_data();
    void keyTable();
    void qtKeys_data();
    void qtKeys();
    void firesWhileAnotherWindowHasFocus_data();
    void firesWhileAnotherWindowHasFocus();
    void unregisteringStopsIt();
    void combinationHeldElsewhereIsRefused();
    void sameCombinationTwiceInThisProgram();
    void suspensionReleasesTheGrab();
    void reachInAWaylandSession_data();
    void reachInAWaylandSession();

private:
    // Declared in order of dependence: the registry is built on the system and the log, and
    // members are destroyed in reverse order if cleanup() has not already reset them.
    std::unique_ptr<HotKeySystem> m_system;
    std::unique_ptr<FakeSystemLog> m_log;
    std::unique_ptr<GlobalHotKeyRegistry> m_registry;
    std::unique_ptr<OtherClient> m_other;
    int m_fired = 0;
};

void TestXcbHotKeySystem::initTestCase()
{
    // A failure here keeps the other tests from running: without the xcb platform or xdotool their
    // results would mean nothing.
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QVERIFY(!QStandardPaths::findExecutable(u"xdotool"_s).isEmpty());
}

void TestXcbHotKeySystem::init()
{
    // The recording state is shared by the whole process, so a test that stopped halfway through
    // recording would otherwise leave the next one suspended.
    ShortcutRecordingState::setActive(false);
    m_system = createHotKeySystem();
    // The factory chooses the implementation; this makes sure that the tests below exercise the
    // XCB one.
    QVERIFY(dynamic_cast<XcbHotKeySystem *>(m_system.get()));
    m_log = std::make_unique<FakeSystemLog>();
    m_registry = std::make_unique<GlobalHotKeyRegistry>(*m_system, *m_log);
    // Created last among the helpers, and its constructor takes the input focus.
    m_other = std::make_unique<OtherClient>();
    m_fired = 0;
}

void TestXcbHotKeySystem::cleanup()
{
    // The registry goes while the system it was built on still exists. The log stays until init()
    // replaces it, by which time no registry uses it.
    m_registry.reset();
    m_system.reset();
    m_other.reset();
}

void TestXcbHotKeySystem::keyTable_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("keysym");
    QTest::newRow("slash") << quint32(44) << quint32(XK_slash);
    QTest::newRow("space") << quint32(49) << quint32(XK_space);
    // Letters map to the lowercase keysym, the unshifted symbol of the key; Shift travels
    // separately in the modifiers.
    QTest::newRow("V") << quint32(9) << quint32(XK_v);
    QTest::newRow("F5") << quint32(96) << quint32(XK_F5);
    QTest::newRow("F19") << quint32(80) << quint32(XK_F19);
    QTest::newRow("forward delete") << quint32(117) << quint32(XK_Delete);
    QTest::newRow("keypad enter") << quint32(76) << quint32(XK_KP_Enter);
    QTest::newRow("left arrow") << quint32(123) << quint32(XK_Left);
}

void TestXcbHotKeySystem::keyTable()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, keysym);
    QCOMPARE(MacOSKeyMap::keysym(keyCode), std::optional<quint32>(keysym));
    // A code without an entry gives no value rather than a keysym of 0.
    QCOMPARE(MacOSKeyMap::keysym(0x7F), std::nullopt);
    // ⌃⌥⇧⌘ is Super, Alt, Shift and Ctrl.
    QCOMPARE(MacOSKeyMap::x11Modifiers(6912),
             quint16(XCB_MOD_MASK_4 | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL));
}

void TestXcbHotKeySystem::qtKeys_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("keyCode"); // -1: none
    QTest::addColumn<QString>("characters");
    QTest::newRow("slash") << int(Qt::Key_Slash) << false << 44 << u"/"_s;
    QTest::newRow("question mark is the slash key")
        << int(Qt::Key_Question) << false << 44 << u"/"_s;
    QTest::newRow("letter") << int(Qt::Key_K) << false << 40 << u"k"_s;
    // Qt reports the character typed, here "!", while a shortcut stores the key: code 18 with its
    // unshifted character "1".
    QTest::newRow("shifted digit") << int(Qt::Key_Exclam) << false << 18 << u"1"_s;
    // The same Qt key as the first row; the keypad flag alone turns code 44 into 0x4B.
    QTest::newRow("keypad slash") << int(Qt::Key_Slash) << true << 0x4B << u"/"_s;
    QTest::newRow("space") << int(Qt::Key_Space) << false << 49 << u" "_s;
    QTest::newRow("escape") << int(Qt::Key_Escape) << false << 53 << QString();
    QTest::newRow("F5") << int(Qt::Key_F5) << false << 96 << QString();
    QTest::newRow("F19") << int(Qt::Key_F19) << false << 80 << QString();
    QTest::newRow("F21 has no code") << int(Qt::Key_F21) << false << -1 << QString();
    QTest::newRow("a modifier alone") << int(Qt::Key_Control) << false << -1 << QString();
    // 0x416 is the code point of the Cyrillic letter Ж, which has no place in the key table.
    QTest::newRow("a letter of another alphabet") << int(0x416) << false << -1 << QString();
}

void TestXcbHotKeySystem::qtKeys()
{
    QFETCH(int, qtKey);
    QFETCH(bool, keypad);
    QFETCH(int, keyCode);
    QFETCH(QString, characters);
    const std::optional<MacOSKeyMap::MacKey> key = MacOSKeyMap::fromQtKey(qtKey, keypad);
    // The table writes a missing key as -1; its characters are then not compared.
    QCOMPARE(key ? int(key->keyCode) : -1, keyCode);
    if (key)
        QCOMPARE(key->characters, characters);
}

void TestXcbHotKeySystem::firesWhileAnotherWindowHasFocus_data()
{
    QTest::addColumn<bool>("numLock");
    QTest::newRow("NumLock off") << false;
    QTest::newRow("NumLock on") << true;
}

void TestXcbHotKeySystem::firesWhileAnotherWindowHasFocus()
{
    QFETCH(bool, numLock);
    // With NumLock on the press carries Mod2 besides Ctrl and Alt, so a grab of the bare
    // combination would miss it. The second row passes only if that variant is grabbed too.
    QVERIFY(m_registry->registerShortcut(2, optionCommandSlash, [this] { ++m_fired; }));
    if (numLock) {
        pressKeys(u"Num_Lock"_s);
        QTRY_VERIFY(m_other->numLockOn());
    }
    pressKeys(u"ctrl+alt+slash"_s);
    QTRY_COMPARE(m_fired, 1);
    settle();
    // The grab took the press: the focused window never saw it.
    QCOMPARE(m_other->drainSlashPresses(), 0);
    // NumLock belongs to the server and outlives the test, so it is switched back for the tests
    // that follow.
    if (numLock) {
        pressKeys(u"Num_Lock"_s);
        QTRY_VERIFY(!m_other->numLockOn());
    }
    QVERIFY(m_log->lines.isEmpty());
}

void TestXcbHotKeySystem::unregisteringStopsIt()
{
    QVERIFY(m_registry->registerShortcut(1, optionCommandSlash, [this] { ++m_fired; }));
    m_registry->unregisterShortcut(1);
    pressKeys(u"ctrl+alt+slash"_s);
    // Something that must not happen gives no signal to wait for, so a fixed pause precedes the
    // check; otherwise zero would prove nothing.
    settle();
    QCOMPARE(m_fired, 0);
    QCOMPARE(m_other->drainSlashPresses(), 1);
}

void TestXcbHotKeySystem::combinationHeldElsewhereIsRefused()
{
    // Ctrl+Shift+F5 is ⇧⌘F5; another client holds it first.
    QVERIFY(m_other->grab(XK_F5, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    // Code 96 is F5, and 768 is 512 for Shift plus 256 for Command.
    QVERIFY(!m_registry->registerShortcut(1, KeyboardShortcut{96, 768, u"⇧⌘F5"_s},
                                          [this] { ++m_fired; }));
    // The log tells the two refusals apart: status 10 when another client holds the combination,
    // -9878 when this program already does.
    QCOMPARE(m_log->lines,
             QStringList{u"Dodazev could not register global shortcut ⇧⌘F5 (status 10)"_s});
    QVERIFY(!m_registry->isAvailable(KeyboardShortcut{96, 768, u"⇧⌘F5"_s}));
    // A combination nobody holds is still free.
    QVERIFY(m_registry->isAvailable(KeyboardShortcut{97, 768, u"⇧⌘F6"_s}));
    pressKeys(u"ctrl+shift+F5"_s);
    settle();
    QCOMPARE(m_fired, 0);
}

void TestXcbHotKeySystem::sameCombinationTwiceInThisProgram()
{
    QVERIFY(m_registry->registerShortcut(1, optionCommandSlash, [this] { ++m_fired; }));
    // X lets one client grab the same combination again, so this refusal has to come from the
    // program itself.
    QVERIFY(!m_registry->registerShortcut(100, optionCommandSlash, [] {}));
    QCOMPARE(m_log->lines,
             QStringList{u"Dodazev could not register global shortcut ⌥⌘/ (status -9878)"_s});
    pressKeys(u"ctrl+alt+slash"_s);
    // The refused second registration must leave the first one working.
    QTRY_COMPARE(m_fired, 1);
}

void TestXcbHotKeySystem::suspensionReleasesTheGrab()
{
    QVERIFY(m_registry->registerShortcut(1, optionCommandSlash, [this] { ++m_fired; }));
    // The registry is not called here: it has to follow the shared recording state by itself.
    ShortcutRecordingState::setActive(true);
    QVERIFY(m_registry->isSuspended());
    pressKeys(u"ctrl+alt+slash"_s);
    settle();
    QCOMPARE(m_fired, 0);
    QCOMPARE(m_other->drainSlashPresses(), 1); // the press reached the focused window

    // The end of recording must bring the grab back without a new registration.
    ShortcutRecordingState::setActive(false);
    pressKeys(u"ctrl+alt+slash"_s);
    QTRY_COMPARE(m_fired, 1);
}

void TestXcbHotKeySystem::reachInAWaylandSession_data()
{
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<HotKeyReach>("reach");
    QTest::newRow("an X11 session") << "x11"_ba << QByteArray() << HotKeyReach::Desktop;
    QTest::newRow("a Wayland session, through XWayland")
        << "wayland"_ba << QByteArray() << HotKeyReach::XWindowsOnly;
    QTest::newRow("a compositor's display, the session's type unsaid")
        << QByteArray() << "wayland-0"_ba << HotKeyReach::XWindowsOnly;
}

// X grabs see keys only while an X window has the keyboard: in a Wayland
// session the program says so.
void TestXcbHotKeySystem::reachInAWaylandSession()
{
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(HotKeyReach, reach);
    // Tells a variable that was unset from one that was empty, and removes the former instead of
    // leaving it set to nothing.
    const auto restore = [](const char *name, const std::optional<QByteArray> &value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    };
    const auto current = [](const char *name) {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    };
    const std::optional<QByteArray> oldType = current("XDG_SESSION_TYPE");
    const std::optional<QByteArray> oldDisplay = current("WAYLAND_DISPLAY");
    qputenv("XDG_SESSION_TYPE", sessionType);
    qputenv("WAYLAND_DISPLAY", waylandDisplay);
    // The result is kept and the environment restored before comparing, since a failed QCOMPARE
    // returns at once and would leave the changed variables to later tests.
    const HotKeyReach found = hotKeyReach(*m_system);
    restore("XDG_SESSION_TYPE", oldType);
    restore("WAYLAND_DISPLAY", oldDisplay);
    QCOMPARE(found, reach);
}

QTEST_MAIN(TestXcbHotKeySystem)
#include "tst_xcbhotkeysystem.moc"
