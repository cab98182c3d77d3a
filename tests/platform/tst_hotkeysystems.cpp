/*
 * Exercises the fallback hot-key system and the key translation separately. The first test passes
 * what createHotKeySystem returns to a GlobalHotKeyRegistry and judges it by return values and a
 * fake log. The second is table-driven: Qt Test runs it once for each row of its _data function,
 * handing a key code and modifier mask to MacOSKeyMap::qtCombination. The two tests share no
 * state.
 */
#include "core/shortcuts/globalhotkeyregistry.h"
#include "fakes/fakehotkeysystem.h"
#include "platform/linux/hotkeysystems.h"
#include "platform/linux/macoskeymap.h"
#include "platform/unavailablehotkeysystem.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// Without X11 (here: Qt's offscreen platform, as on Wayland without XWayland)
// and without KDE's shortcut service every registration is refused with a
// clear status and the program goes on. Stored combinations are handed to
// KDE in Qt's terms.
class TestHotKeySystems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutX11EveryRegistrationIsRefused()
    {
        // What follows holds only on the offscreen plugin, so a run on another one stops here.
        QCOMPARE(QGuiApplication::platformName(), u"offscreen"_s);
        const auto system = createHotKeySystem();
        QVERIFY(dynamic_cast<UnavailableHotKeySystem *>(system.get()));
        FakeSystemLog log;
        GlobalHotKeyRegistry registry(*system, log);
        QVERIFY(!registry.registerShortcut(1, KeyboardShortcut::showDefault(), [] {}));
        QVERIFY(!registry.isAvailable(KeyboardShortcut::addDefault()));
        QCOMPARE(log.lines.first(), u"Dodazev could not register global shortcut ⌘/ (status -1)"_s);
        QVERIFY(registry.registerShortcut(2, KeyboardShortcut::disabled(), [] {}));
        QCOMPARE(hotKeyReach(*system), HotKeyReach::Nowhere);
    }

    void combinationsInQtTerms_data()
    {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<int>("expected"); // 0: none

        using namespace CarbonModifier;
        // Kept as int so that modifiers and Qt::Key values can be joined with | into the column's
        // single int.
        const int ctrl = Qt::ControlModifier, alt = Qt::AltModifier, meta = Qt::MetaModifier,
                  shift = Qt::ShiftModifier, keypad = Qt::KeypadModifier;
        QTest::newRow("Ctrl+/") << 0x2Cu << quint32(Command) << (ctrl | Qt::Key_Slash);
        QTest::newRow("Ctrl+Shift+/ names the character the key types")
            << 0x2Cu << quint32(Command | Shift) << (ctrl | shift | Qt::Key_Question);
        QTest::newRow("a letter is named upper-case")
            << 0x02u << quint32(Command | Option) << (ctrl | alt | Qt::Key_D);
        QTest::newRow("Super+Ctrl+Alt+V")
            << 0x09u << quint32(Control | Option | Command) << (meta | ctrl | alt | Qt::Key_V);
        // Unlike slash, which becomes question, a letter keeps its key, and Shift shows only as a
        // modifier.
        QTest::newRow("Shift+letter stays the letter")
            << 0x0Bu << quint32(Command | Shift) << (ctrl | shift | Qt::Key_B);
        QTest::newRow("a function key alone") << 0x60u << 0u << int(Qt::Key_F5);
        QTest::newRow("keypad 1") << 0x53u << quint32(Command) << (ctrl | keypad | Qt::Key_1);
        QTest::newRow("keypad Enter") << 0x4Cu << quint32(Option) << (alt | keypad | Qt::Key_Enter);
        QTest::newRow("Return") << 0x24u << quint32(Command) << (ctrl | Qt::Key_Return);
        QTest::newRow("a code no key has") << 0x66u << quint32(Command) << 0;
    }

    void combinationsInQtTerms()
    {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(int, expected);
        // value_or(0) turns an empty result into the table's 0, which is how the 0x66 row passes.
        QCOMPARE(MacOSKeyMap::qtCombination(keyCode, modifiers).value_or(0), expected);
    }
};

// Not the guiless main: platformName needs a QGuiApplication with its plugin loaded.
QTEST_MAIN(TestHotKeySystems)
#include "tst_hotkeysystems.moc"
