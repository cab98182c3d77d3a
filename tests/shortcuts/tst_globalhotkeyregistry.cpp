/*
 * Exercises GlobalHotKeyRegistry over a fake hot key system and a fake log, so the tests grab no
 * real keys. A test registers shortcuts under identifiers, then reads the fake's map of
 * registrations and its list of calls to see what reached the system. Presses are simulated with
 * system.press, whose result tells whether the registry handled them; the action itself is queued
 * and runs once the event loop turns. Suspension is driven either directly through setSuspended or
 * by ShortcutRecordingState, which is reached through static functions and is therefore set
 * inactive before each test.
 */
#include "core/shortcuts/globalhotkeyregistry.h"
#include "core/shortcuts/shortcutrecordingstate.h"
#include "fakes/fakehotkeysystem.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 vntl = GlobalHotKeyRegistry::signature;

// Counts how often each identifier's action ran.
struct Fired {
    // An identifier gets an entry only when its action runs, so an empty map proves that no action
    // ran at all. Read it with value(), which adds nothing, rather than with operator[].
    QMap<quint32, int> counts;
    GlobalHotKeyRegistry::Action actionFor(quint32 id)
    {
        // The action keeps a bare pointer to this object, so a Fired must stay where it is and
        // outlive any event loop turn that could still run the action.
        return [this, id] {
            ++counts[id];
        };
    }
};

// A registry over a recording system and log.
struct Fixture {
    // Members are destroyed in reverse order, so the registry goes before the system and the log
    // it was given. Keep both declared ahead of it.
    FakeHotKeySystem system;
    FakeSystemLog log;
    GlobalHotKeyRegistry registry{system, log};
    Fired fired;
};

} // namespace

// QTest finds the tests as private slots. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once per row.
class TestGlobalHotKeyRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void signatureIsVNTL();
    void registersAndDispatchesLater();
    void disabledShortcutFreesTheIdentifier();
    void reRegisteringReplaces();
    void refusedRegistrationLogsOnce_data();
    void refusedRegistrationLogsOnce();
    void combinationsWithoutCtrlAltOrSuperNeverReachTheSystem_data();
    void combinationsWithoutCtrlAltOrSuperNeverReachTheSystem();
    void suspendedRegistrationsWaitForResume();
    void resumeThatFailsDropsTheIdentifier();
    void probe_data();
    void probe();
    void foreignOrUnknownPressesAreNotHandled_data();
    void foreignOrUnknownPressesAreNotHandled();
    void recordingNotification_data();
    void recordingNotification();
    void destructionReleasesEverything();
    void actionQueuedBeforeDestructionDoesNotRun();
};

// QTest calls this before each test and each data row. Without it, a test that failed while
// recording was active could leave later registries suspended.
void TestGlobalHotKeyRegistry::init()
{
    ShortcutRecordingState::setActive(false);
}

// Spelled out as a number so that a change to the constant is noticed: the bytes 56, 4E, 54 and 4C
// are the ASCII letters V, N, T and L.
void TestGlobalHotKeyRegistry::signatureIsVNTL()
{
    QCOMPARE(GlobalHotKeyRegistry::signature, 0x564E544Cu);
}

void TestGlobalHotKeyRegistry::registersAndDispatchesLater()
{
    Fixture f;
    // Bound by reference: the registry holds on to the fixture's own system and log, and the
    // actions point into its own counter, so a copy would not do.
    auto &[system, log, registry, fired] = f;
    QVERIFY(registry.registerShortcut(1, KeyboardShortcut::showDefault(), fired.actionFor(1)));
    QCOMPARE(system.registered.value(1), (FakeHotKeySystem::Combination{44, 256}));
    QCOMPARE(system.signatures.value(1), vntl);

    // True means that the signature and identifier matched a stored action and that the action has
    // been queued.
    QVERIFY(system.press(vntl, 1));
    // Never inside the system's event handling: the action runs from the event loop.
    QCOMPARE(fired.counts.value(1), 0);
    // Turns the event loop until the count reaches 1 or the wait times out.
    QTRY_COMPARE(fired.counts.value(1), 1);
    QVERIFY(log.lines.isEmpty());
}

void TestGlobalHotKeyRegistry::disabledShortcutFreesTheIdentifier()
{
    Fixture f;
    auto &[system, log, registry, fired] = f;
    QVERIFY(registry.registerShortcut(1, KeyboardShortcut::showDefault(), fired.actionFor(1)));
    // Registering a disabled shortcut counts as success although nothing is held afterwards: true
    // means that nothing was refused, not that a key is now grabbed.
    QVERIFY(registry.registerShortcut(1, KeyboardShortcut::disabled(), fired.actionFor(1)));
    QVERIFY(!system.registered.contains(1));
    QVERIFY(!system.press(vntl, 1));
    // Key code and mask without a label are no shortcut either.
    QVERIFY(registry.registerShortcut(1, KeyboardShortcut{44, 256, QString()}, fired.actionFor(1)));
    QVERIFY(system.registered.isEmpty());
}

void TestGlobalHotKeyRegistry::reRegisteringReplaces()
{
    Fixture f;
    auto &[system, log, registry, fired] = f;
    QVERIFY(registry.registerShortcut(2, KeyboardShortcut::addDefault(), fired.actionFor(2)));
    QVERIFY(registry.registerShortcut(2, KeyboardShortcut::favoriteDefault(), fired.actionFor(2)));
    QCOMPARE(system.registered.size(), 1);
    QCOMPARE(system.registered.value(2), (FakeHotKeySystem::Combination{2, 2304}));
    // The old combination is released before the new one is requested, so an identifier holds at
    // most one combination at any moment.
    QCOMPARE(system.calls, (QStringList{u"register 2"_s, u"unregister 2"_s, u"register 2"_s}));
}

// Three of the outcomes have a fixed status number in the log line. Only a refusal by the display
// server passes its own error through, here 10, which is why the other rows leave serverError at
// 0.
void TestGlobalHotKeyRegistry::refusedRegistrationLogsOnce_data()
{
    QTest::addColumn<HotKeySystem::Status>("status");
    QTest::addColumn<int>("serverError");
    QTest::addColumn<QString>("line");

    using Status = HotKeySystem::Status;
    QTest::newRow("held by this program under another id")
        << Status::AlreadyHeld << 0
        << u"Dodazev could not register global shortcut ⌘/ (status -9878)"_s;
    QTest::newRow("refused by the display server")
        << Status::Refused << 10 << u"Dodazev could not register global shortcut ⌘/ (status 10)"_s;
    QTest::newRow("no such key") << Status::NoSuchKey << 0
                                 << u"Dodazev could not register global shortcut ⌘/ (status -2)"_s;
    QTest::newRow("no hot keys in this session")
        << Status::Unavailable << 0
        << u"Dodazev could not register global shortcut ⌘/ (status -1)"_s;
}

void TestGlobalHotKeyRegistry::refusedRegistrationLogsOnce()
{
    QFETCH(HotKeySystem::Status, status);
    QFETCH(int, serverError);
    QFETCH(QString, line);
    Fixture f;
    auto &[system, log, registry, fired] = f;
    // Same keys as the shortcut registered below but another label, so the ⌘/ in the expected line
    // can only come from the second attempt. It has to be registered before the fake starts
    // refusing the combination.
    QVERIFY(registry.registerShortcut(1, KeyboardShortcut{44, 256, u"old"_s}, fired.actionFor(1)));
    system.refuse(44, 256);
    system.refusal = {status, serverError};
    QVERIFY(!registry.registerShortcut(1, KeyboardShortcut::showDefault(), fired.actionFor(1)));
    QCOMPARE(log.lines, QStringList{line});
    // The earlier registration is gone too: nothing is stored for the identifier.
    QVERIFY(system.registered.isEmpty());
    QVERIFY(!system.press(vntl, 1));
}

// Both rows expect the same end state, because an unsafe combination is turned down at
// registration and must not slip through later when the registry resumes.
void TestGlobalHotKeyRegistry::combinationsWithoutCtrlAltOrSuperNeverReachTheSystem_data()
{
    QTest::addColumn<bool>("suspendedFirst");
    QTest::newRow("registered at once") << false;
    QTest::newRow("registered while recording, then resumed") << true;
}

void TestGlobalHotKeyRegistry::combinationsWithoutCtrlAltOrSuperNeverReachTheSystem()
{
    QFETCH(bool, suspendedFirst);
    Fixture f;
    auto &[system, log, registry, fired] = f;
    registry.setSuspended(suspendedFirst);
    QVERIFY(!registry.registerShortcut(100, KeyboardShortcut{36, 0, u"↩"_s}, fired.actionFor(100)));
    // 0x200 is Shift, which does not count as a holding modifier: Shift+Space is still ordinary
    // typing.
    QVERIFY(!registry.registerShortcut(1, KeyboardShortcut{49, 0x200, u"⇧Space"_s},
                                       fired.actionFor(1)));
    // A function key needs no modifier, so this one is accepted in both rows. While suspended it
    // is only stored and reaches the system on resume.
    QVERIFY(registry.registerShortcut(101, KeyboardShortcut{97, 0, u"F6"_s}, fired.actionFor(101)));
    registry.setSuspended(false);
    QCOMPARE(system.registered.keys(), QList<quint32>{101});
    // Availability follows the same rule, even though no program holds the combination.
    QVERIFY(!registry.isAvailable(KeyboardShortcut{0, 0, u"A"_s}));
    QVERIFY(!system.press(vntl, 100));
    QCOMPARE(log.lines.first(),
             u"Dodazev did not register global shortcut Return: it holds no Ctrl, Alt or Super"_s);
}

// Suspending releases what the system holds but keeps the registrations. One made meanwhile is
// accepted and stored, and resuming asks the system for all of them.
void TestGlobalHotKeyRegistry::suspendedRegistrationsWaitForResume()
{
    Fixture f;
    auto &[system, log, registry, fired] = f;
    QVERIFY(registry.registerShortcut(2, KeyboardShortcut::addDefault(), fired.actionFor(2)));
    registry.setSuspended(true);
    QVERIFY(system.registered.isEmpty());

    QVERIFY(registry.registerShortcut(1, KeyboardShortcut::showDefault(), fired.actionFor(1)));
    QVERIFY(system.registered.isEmpty());

    // Drops the calls made so far, so that the comparison below sees only those of the resume.
    system.calls.clear();
    registry.setSuspended(false);
    // In ascending identifier order, whatever order they were registered in.
    QCOMPARE(system.calls, (QStringList{u"register 1"_s, u"register 2"_s}));
    QCOMPARE(system.registered.keys(), (QList<quint32>{1, 2}));
    QVERIFY(system.press(vntl, 1));
    QVERIFY(system.press(vntl, 2));
    QTRY_COMPARE(fired.counts.value(1), 1);
    QTRY_COMPARE(fired.counts.value(2), 1);
}

// A registration that the system refuses on resume is logged once and then forgotten, so its owner
// has to register it again.
void TestGlobalHotKeyRegistry::resumeThatFailsDropsTheIdentifier()
{
    Fixture f;
    auto &[system, log, registry, fired] = f;
    QVERIFY(registry.registerShortcut(1, KeyboardShortcut::showDefault(), fired.actionFor(1)));
    registry.setSuspended(true);
    system.refuse(44, 256); // another program took it meanwhile
    registry.setSuspended(false);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(system.registered.isEmpty());
    // The combination is free again, so a registry that still remembered the identifier would
    // succeed in the second round and show up in the map.
    system.refused.clear();
    registry.setSuspended(true);
    registry.setSuspended(false);
    QVERIFY(system.registered.isEmpty()); // forgotten, not retried
}

// A probe registers the combination under a reserved identifier, 4294967295, the largest a quint32
// can hold, and releases it at once. When the system refuses there is nothing to release, so the
// unregister call is missing from those rows.
void TestGlobalHotKeyRegistry::probe_data()
{
    QTest::addColumn<bool>("suspended");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QStringList>("calls");

    const QStringList probed{u"register 4294967295"_s, u"unregister 4294967295"_s};
    QTest::newRow("free combination") << false << false << true << probed;
    QTest::newRow("refused combination")
        << false << true << false << QStringList{u"register 4294967295"_s};
    QTest::newRow("still probed while suspended") << true << false << true << probed;
    QTest::newRow("refused while suspended")
        << true << true << false << QStringList{u"register 4294967295"_s};
}

void TestGlobalHotKeyRegistry::probe()
{
    QFETCH(bool, suspended);
    QFETCH(bool, refused);
    QFETCH(bool, available);
    QFETCH(QStringList, calls);
    Fixture f;
    auto &[system, log, registry, fired] = f;
    registry.setSuspended(suspended);
    if (refused)
        system.refuse(49, 768);
    // 768 is 512 for Shift plus 256 for Ctrl, the same pair that was refused above in the refusing
    // rows.
    QCOMPARE(registry.isAvailable(KeyboardShortcut{49, 768, u"⇧⌘Space"_s}), available);
    QCOMPARE(system.calls, calls);
    QVERIFY(system.registered.isEmpty());
    // The probe must leave no action behind under its own identifier.
    QVERIFY(!system.press(vntl, GlobalHotKeyRegistry::probeId));
    // A disabled shortcut is available without asking the system.
    system.calls.clear();
    QVERIFY(registry.isAvailable(KeyboardShortcut::disabled()));
    QVERIFY(system.calls.isEmpty());
}

void TestGlobalHotKeyRegistry::foreignOrUnknownPressesAreNotHandled_data()
{
    QTest::addColumn<quint32>("signature");
    QTest::addColumn<quint32>("id");
    // The identifier is one that the test does register, so the signature alone must cause the
    // rejection. QTest needs the streamed types to match the columns, hence the casts.
    QTest::newRow("another application's signature") << quint32(0x4F544852) << quint32(1);
    QTest::newRow("identifier without an action") << vntl << quint32(3);
}

void TestGlobalHotKeyRegistry::foreignOrUnknownPressesAreNotHandled()
{
    QFETCH(quint32, signature);
    QFETCH(quint32, id);
    Fixture f;
    auto &[system, log, registry, fired] = f;
    QVERIFY(registry.registerShortcut(1, KeyboardShortcut::showDefault(), fired.actionFor(1)));
    QVERIFY(!system.press(signature, id));
    // Gives an action queued by mistake the chance to run, as the check below would otherwise pass
    // too early.
    QCoreApplication::processEvents();
    QVERIFY(fired.counts.isEmpty());
}

// Only a boolean true suspends. A missing object or the number 1 counts as false and resumes, and
// a repeated value causes no further calls to the system.
void TestGlobalHotKeyRegistry::recordingNotification_data()
{
    QTest::addColumn<QVariantList>("objects");
    QTest::addColumn<bool>("suspended");
    QTest::addColumn<QStringList>("calls");

    const QStringList suspendedOnce{u"register 1"_s, u"unregister 1"_s};
    QTest::newRow("true twice suspends once") << QVariantList{true, true} << true << suspendedOnce;
    QTest::newRow("no object resumes")
        << QVariantList{true, QVariant()} << false
        << QStringList{u"register 1"_s, u"unregister 1"_s, u"register 1"_s};
    QTest::newRow("a number is not a boolean")
        << QVariantList{true, 1} << false
        << QStringList{u"register 1"_s, u"unregister 1"_s, u"register 1"_s};
    QTest::newRow("false while active does nothing")
        << QVariantList{false} << false << QStringList{u"register 1"_s};
}

void TestGlobalHotKeyRegistry::recordingNotification()
{
    QFETCH(QVariantList, objects);
    QFETCH(bool, suspended);
    QFETCH(QStringList, calls);
    Fixture f;
    auto &[system, log, registry, fired] = f;
    QVERIFY(registry.registerShortcut(1, KeyboardShortcut::showDefault(), fired.actionFor(1)));
    // The registry is never called directly here; it has to pick the values up from the
    // notification.
    for (const QVariant &object : std::as_const(objects))
        ShortcutRecordingState::post(object);
    QCOMPARE(registry.isSuspended(), suspended);
    QCOMPARE(system.calls, calls);
}

// The system and log live outside the inner scope so that they can still be inspected once the
// registry is gone.
void TestGlobalHotKeyRegistry::destructionReleasesEverything()
{
    FakeHotKeySystem system;
    FakeSystemLog log;
    {
        GlobalHotKeyRegistry registry(system, log);
        Fired fired;
        QVERIFY(registry.registerShortcut(1, KeyboardShortcut::showDefault(), fired.actionFor(1)));
        QVERIFY(registry.registerShortcut(100, KeyboardShortcut{0, 4096, u"⌃A"_s},
                                          fired.actionFor(100)));
        // The registry installs its press handler in the system while it lives and takes it out on
        // destruction; left behind, it would point to a dead object.
        QVERIFY(system.handler);
    }
    QVERIFY(system.registered.isEmpty());
    QVERIFY(!system.handler);
    // The notification no longer reaches a destroyed registry.
    ShortcutRecordingState::setActive(true);
    // Returns the shared state to inactive as well. There is no value to compare: the test passes
    // if neither call touches the destroyed registry.
    ShortcutRecordingState::setActive(false);
}

void TestGlobalHotKeyRegistry::actionQueuedBeforeDestructionDoesNotRun()
{
    FakeHotKeySystem system;
    FakeSystemLog log;
    Fired fired;
    // Held by pointer so that it can be destroyed between the press and the event loop turn. The
    // counter is declared earlier and outlives it, so the check at the end can still read it.
    auto registry = std::make_unique<GlobalHotKeyRegistry>(system, log);
    QVERIFY(registry->registerShortcut(1, KeyboardShortcut::showDefault(), fired.actionFor(1)));
    QVERIFY(system.press(vntl, 1));
    registry.reset();
    QCoreApplication::processEvents();
    QVERIFY(fired.counts.isEmpty());
}

// Runs the tests on a QCoreApplication, which has an event loop for the queued actions but needs
// no display.
QTEST_GUILESS_MAIN(TestGlobalHotKeyRegistry)
#include "tst_globalhotkeyregistry.moc"
