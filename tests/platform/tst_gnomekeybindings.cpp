#include "core/shortcuts/keyboardshortcut.h"
#include "platform/linux/gnomekeybindingshotkeysystem.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString mediaKeys = u"org.gnome.settings-daemon.plugins.media-keys"_s;
const QString folder = u"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"_s;
constexpr quint32 signature = 0x564E544C;
constexpr quint32 ctrlAlt = CarbonModifier::Command | CarbonModifier::Option;

} // namespace

// GNOME's custom shortcuts as the program's hot keys, on GSettings' memory
// backend (no desktop needed): nothing is written before the user agrees;
// a combination GNOME or another custom shortcut holds is refused; only the
// program's own custom shortcuts are ever changed or removed.
class TestGnomeKeybindings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("GSETTINGS_BACKEND", "memory");
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        QVERIFY2(GnomeKeybindingsHotKeySystem::isOffered(),
                 "GNOME's keyboard settings (gnome-settings-daemon) are not installed");
    }

    void accelerators_data()
    {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QString>("accelerator");
        QTest::newRow("Ctrl+/") << 0x2Cu << quint32(CarbonModifier::Command) << u"<Control>slash"_s;
        QTest::newRow("Super+Ctrl+Alt+V")
            << 0x09u << quint32(CarbonModifier::Control | ctrlAlt) << u"<Super><Control><Alt>v"_s;
        QTest::newRow("Ctrl+Shift+F5")
            << 0x60u << quint32(CarbonModifier::Command | CarbonModifier::Shift)
            << u"<Control><Shift>F5"_s;
        QTest::newRow("no key") << 0x66u << quint32(CarbonModifier::Command) << QString();
    }

    void accelerators()
    {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(QString, accelerator);
        QCOMPARE(GnomeKeybindingsHotKeySystem::accelerator(keyCode, modifiers), accelerator);
    }

    void onlyWithConsentAndOnlyItsOwn()
    {
        GnomeKeybindingsHotKeySystem system(u"/usr/bin/dodazev"_s);
        using Status = HotKeySystem::Status;
        QCOMPARE(system.registerHotKey(signature, 1, 0x2C, CarbonModifier::Command).status,
                 Status::Unavailable);
        QCOMPARE(GnomeKeybindingsHotKeySystem::ownPaths(), QStringList());

        system.setAllowed(true);
        QCOMPARE(system.registerHotKey(signature, 1, 0x2C, CarbonModifier::Command).status,
                 Status::Registered);
        QCOMPARE(system.registerHotKey(signature, 2, 0x2C, CarbonModifier::Command).status,
                 Status::AlreadyHeld);
        // GNOME's own: Super+L locks the screen; Ctrl+Alt+T (terminal) is not
        // bound everywhere, so the lock is the one asked.
        QCOMPARE(system.registerHotKey(signature, 3, 0x25, CarbonModifier::Control).status,
                 Status::Refused);
        QCOMPARE(GnomeKeybindingsHotKeySystem::ownPaths(),
                 QStringList{GnomeKeybindingsHotKeySystem::pathFor(1)});

        system.unregisterHotKey(1);
        QCOMPARE(GnomeKeybindingsHotKeySystem::ownPaths(), QStringList());
        QCOMPARE(system.registerHotKey(signature, 4, 0x02, ctrlAlt).status, Status::Registered);
        system.setAllowed(false);
        QCOMPARE(GnomeKeybindingsHotKeySystem::ownPaths(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestGnomeKeybindings)
#include "tst_gnomekeybindings.moc"
