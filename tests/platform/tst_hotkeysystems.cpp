#include "core/shortcuts/globalhotkeyregistry.h"
#include "fakes/fakehotkeysystem.h"
#include "platform/linux/hotkeysystems.h"
#include "platform/unavailablehotkeysystem.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// Without X11 (here: Qt's offscreen platform, as on Wayland without XWayland)
// every registration is refused with a clear status and the program goes on.
class TestHotKeySystems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutX11EveryRegistrationIsRefused()
    {
        QCOMPARE(QGuiApplication::platformName(), u"offscreen"_s);
        const auto system = createHotKeySystem();
        QVERIFY(dynamic_cast<UnavailableHotKeySystem *>(system.get()));
        FakeSystemLog log;
        GlobalHotKeyRegistry registry(*system, log);
        QVERIFY(!registry.registerShortcut(1, KeyboardShortcut::showDefault(), [] {}));
        QVERIFY(!registry.isAvailable(KeyboardShortcut::addDefault()));
        QCOMPARE(log.lines.first(), u"Dodazev could not register global shortcut ⌘/ (status -1)"_s);
        QVERIFY(registry.registerShortcut(2, KeyboardShortcut::disabled(), [] {}));
    }
};

QTEST_MAIN(TestHotKeySystems)
#include "tst_hotkeysystems.moc"
