/*
 * Ties a shelf controller to the store and preferences of the base fixture, so that a test can
 * change either and look at the shelf that results. The store may be filled first; make() then
 * builds the controller, which show() and key() need. From then on each change signal rebuilds
 * that same controller.
 */
#pragma once

#include "fakes/shelfservicesfixture.h"
#include "ui/shelf/shelfcontroller.h"

#include <QLineEdit>
#include <QScreen>
#include <QTest>

// A shelf over the shelf services' fakes, rebuilt on every library and
// settings change as the application does.
struct ShelfControllerFixture : ShelfServicesFixture {
    std::unique_ptr<ShelfController> shelf;

    ShelfControllerFixture()
    {
        // The application rebuilds the shelf on every library and settings change.
        QObject::connect(&store, &LibraryStore::changed, [this] {
            // Changes made before make() find no shelf and are skipped.
            if (shelf)
                shelf->rebuild();
        });
        QObject::connect(&preferences, &Preferences::changed, [this] {
            if (shelf)
                shelf->rebuild();
        });
    }

    ShelfController &make()
    {
        // A second call destroys the earlier controller, so references to it become invalid.
        shelf = std::make_unique<ShelfController>(shelfServices());
        return *shelf;
    }

    void addWebsites(int count)
    {
        QList<VantleCandidate> candidates;
        // Numbers are padded to three digits, as in "Site 007", so sorting by name matches numeric
        // order up to 999.
        for (int i = 0; i < count; ++i)
            candidates << VantleCandidate{
                .target = QStringLiteral("https://site%1.example").arg(i, 3, 10, QChar(u'0')),
                .name = QStringLiteral("Site %1").arg(i, 3, 10, QChar(u'0')),
                .kind = VantleKind::Web};
        store.add(candidates, {}, QString(), std::nullopt, false);
    }

    void show()
    {
        shelf->toggleShelf();
        // A failed check leaves only this function; the calling test runs on.
        QVERIFY(QTest::qWaitForWindowActive(shelf->window()));
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(shelf->filterField(), key, modifiers);
    }

    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};
