#pragma once

#include "fakes/fakewindowsystem.h"
#include "fakes/storefixture.h"
#include "ui/icons/kindsymboliconsource.h"
#include "ui/settings/preferencescontroller.h"

#include <QMessageBox>
#include <QTest>

// Kind symbols for icons, counting how often the caches were refreshed.
class CountingIconSource : public KindSymbolIconSource {
public:
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

// The settings window over a real store in a temporary folder, connected as
// the program connects it: every change of a setting or of the library shows
// the stored state again.
struct SettingsFixture : StoreFixture {
    FakeWindowSystem windows;
    CountingIconSource icons;
    PreferencesController controller{{preferences, store, dialogs, icons, windows}};

    SettingsFixture()
    {
        QObject::connect(&preferences, &Preferences::changed, &controller,
                         &PreferencesController::sync);
        QObject::connect(&store, &LibraryStore::changed, &controller,
                         &PreferencesController::refreshDataLinks);
    }

    // Shown as the user sees it; hidden, the lists of Vantles wait.
    void show()
    {
        controller.showOver(nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&controller));
    }

    template <typename T> T *find(const QString &name) const
    {
        T *widget = controller.findChild<T *>(name);
        if (!widget)
            qFatal("no control named %s", qPrintable(name));
        return widget;
    }

    // The alert shown on the window, if any; closing it is the caller's.
    QMessageBox *sheet() const
    {
        for (QMessageBox *box : controller.findChildren<QMessageBox *>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }
    // The informative text of the alert shown, closing it.
    QString takeSheet() const
    {
        QMessageBox *box = sheet();
        if (!box)
            return QString();
        const QString text = box->informativeText();
        box->close();
        return text;
    }

    Vantle addVantle(const QString &name, const QStringList &tags = {},
                     std::optional<KeyboardShortcut> shortcut = std::nullopt)
    {
        Vantle vantle = store
                            .add({VantleCandidate{.target = u"https://" + name + u".example",
                                                  .name = name,
                                                  .kind = VantleKind::Web}},
                                 tags, QString(), std::nullopt, false)
                            .constFirst();
        if (shortcut) {
            vantle.shortcut = shortcut;
            store.update(vantle);
        }
        return vantle;
    }
};
