/*
 * Drives the context menu of a Vantle and the tag chooser through their real widgets, and reads
 * the effects back from the store and from the fixture's dialogs and workspace. Most tests build a
 * menu directly and trigger its actions by title; one opens it on a live shelf by mouse and
 * keyboard. Menus are built from a copy of a Vantle, so a test that changes the store fetches the
 * current version before it builds the next menu.
 */
#include "fakes/shelfservicesfixture.h"
#include "ui/menus/menucommand.h"
#include "ui/shelf/shelfcontroller.h"
#include "ui/shelf/tagchooser.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Fixture : ShelfServicesFixture {
    // Built after the base class, whose store, dialogs and workspace it works on, so a test sees
    // in them what a triggered action did.
    VantleContextMenu menus{store, dialogs, workspace};

    // The Vantle as the library holds it now.
    std::optional<Vantle> current(const QUuid &id) const
    {
        for (const Vantle &item : store.items()) {
            if (item.id == id)
                return item;
        }
        // An empty result means the Vantle is gone from the library, which is how deletion is
        // checked.
        return std::nullopt;
    }

    // Triggers an item of the Vantle's menu by its titles ("Tags/b").
    void trigger(const Vantle &vantle, const QString &path)
    {
        // The pointer owns the menu for the length of this call, and the submenus and actions
        // looked up below are used only while it lives.
        const std::unique_ptr<QMenu> menu(menus.menu(vantle, nullptr));
        QMenu *level = menu.get();
        // "Tags/a&b" becomes "Tags", whose submenu is entered, and "a&b", which is triggered. A
        // title with a slash of its own cannot be reached this way.
        const QStringList titles = path.split(u'/');
        for (qsizetype i = 0; i < titles.size(); ++i) {
            QAction *found = nullptr;
            for (QAction *action : level->actions()) {
                // Titles are compared without their mnemonic marks, so tests need not know which
                // letter was assigned. Of equal titles the last one wins.
                if (withoutMnemonic(action->text()) == titles[i])
                    found = action;
            }
            // A failed check returns from trigger() alone: the test is marked as failed, but its
            // caller runs on.
            QVERIFY2(found, qPrintable(u"no item "_s + titles[i]));
            if (i + 1 < titles.size()) {
                level = found->menu();
                QVERIFY(level);
            } else {
                found->trigger();
            }
        }
    }
};

QStringList titles(const QMenu &menu)
{
    QStringList result;
    for (const QAction *action : menu.actions())
        result << (action->isSeparator() ? u"-"_s : withoutMnemonic(action->text()));
    return result;
}

} // namespace

class TestVantleContextMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void togglesGoThroughTheStore();
    void aVanishedVantleIsLeftAlone();
    void revealShowsTheFileInTheFileManager();
    void secondaryClickAndMenuKeyOpenIt_data();
    void secondaryClickAndMenuKeyOpenIt();
    void otherTagFindsAnyTagByItsWords();
    void everyItemHasALetterOfItsOwn();
};

void TestVantleContextMenu::deleteAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    // The number is the answer the fixture's dialogs are set to give: 0 stands for Delete, 1 for
    // Cancel.
    QTest::newRow("Delete") << 0 << true;
    QTest::newRow("Cancel") << 1 << false;
}

void TestVantleContextMenu::deleteAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    Fixture f;
    const Vantle vantle = f.add(u"https://a.example"_s, VantleKind::Web);
    f.dialogs.answer = answer;
    f.trigger(vantle, u"Delete Vantle"_s);
    // The question must come up exactly once in both rows, also when the answer is to keep the
    // Vantle.
    QCOMPARE(f.dialogs.shown, QStringList{u"Delete “https://a.example”?"_s});
    QCOMPARE(!f.current(vantle.id).has_value(), deleted);
}

void TestVantleContextMenu::togglesGoThroughTheStore()
{
    Fixture f;
    Vantle vantle = f.add(u"https://a.example"_s, VantleKind::Web);
    // The repeated tag shows that switching a tag off removes each copy of it, and its "&" that a
    // tag's title survives the mnemonic escaping.
    vantle.tags = {u"a&b"_s, u"x"_s, u"a&b"_s};
    f.store.update(vantle);
    f.trigger(vantle, u"Add to Favorites"_s);
    QCOMPARE(f.current(vantle.id)->favorite, std::optional<bool>(true));
    // The menu is built from the library's version, which the toggles change.
    f.trigger(*f.current(vantle.id), u"Tags/a&b"_s);
    QCOMPARE(f.current(vantle.id)->tags, QStringList{u"x"_s});
    QCOMPARE(f.current(vantle.id)->favorite, std::optional<bool>(true));
    f.trigger(*f.current(vantle.id), u"Remove from Favorites"_s);
    // Removing a favourite stores an explicit false, not an empty value.
    QCOMPARE(f.current(vantle.id)->favorite, std::optional<bool>(false));
}

void TestVantleContextMenu::everyItemHasALetterOfItsOwn()
{
    Fixture f;
    Vantle vantle = f.add(u"https://a.example"_s, VantleKind::Web);
    // Three tags with the same first letter force the menu to find other letters for two of them.
    vantle.tags = {u"R&D"_s, u"Reading"_s, u"Research"_s};
    f.store.update(vantle);
    const std::unique_ptr<QMenu> menu(f.menus.menu(*f.current(vantle.id), nullptr));
    // A queue of menus still to check: submenus join it as they are met. The set of letters starts
    // anew for each menu, so a letter may return on another level.
    QList<const QMenu *> levels{menu.get()};
    while (!levels.isEmpty()) {
        const QMenu *level = levels.takeFirst();
        QSet<QChar> letters;
        for (const QAction *action : level->actions()) {
            if (action->isSeparator())
                continue;
            if (action->menu())
                levels << action->menu();
            // The letter after a single "&", an escaped "&&" not counting.
            const QString title = action->text();
            QChar letter;
            // Stops one short of the end, as a mark needs a character after it. In "R&&&D" the
            // first two marks are skipped as a pair and the third gives "d".
            for (qsizetype i = 0; i + 1 < title.size(); ++i) {
                if (title[i] != u'&')
                    continue;
                if (title[i + 1] == u'&') {
                    ++i;
                    continue;
                }
                letter = title[i + 1].toLower();
                break;
            }
            // A null letter means the title has no mnemonic at all, which fails just as a repeated
            // one does.
            QVERIFY2(!letter.isNull() && !letters.contains(letter), qPrintable(title));
            letters.insert(letter);
        }
    }
    // A tag's own "&" is shown as it is.
    QVERIFY(titles(*menu).contains(u"Tags"_s));
    f.trigger(*f.current(vantle.id), u"Tags/R&D"_s);
    QCOMPARE(f.current(vantle.id)->tags, (QStringList{u"Reading"_s, u"Research"_s}));
}

void TestVantleContextMenu::aVanishedVantleIsLeftAlone()
{
    Fixture f;
    const Vantle vantle = f.add(u"https://a.example"_s, VantleKind::Web);
    // The menu is built while the Vantle still exists and triggered after it is deleted, as when a
    // library changes under an open menu.
    const std::unique_ptr<QMenu> menu(f.menus.menu(vantle, nullptr));
    QSignalSpy opened(&f.menus, &VantleContextMenu::openRequested);
    f.store.deleteVantle(vantle.id);
    for (QAction *action : menu->actions()) {
        const QString title = withoutMnemonic(action->text());
        if (title == u"Open"_s || title == u"Add to Favorites"_s || title == u"Delete Vantle"_s)
            action->trigger();
    }
    QCOMPARE(opened.size(), 0);
    // Not even the question about deleting may appear, and the favourite toggle must not put the
    // Vantle back.
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(f.store.items().isEmpty());
}

void TestVantleContextMenu::revealShowsTheFileInTheFileManager()
{
    Fixture f;
    const QString file = f.dir.filePath(u"notes.txt"_s);
    // Opening for writing creates the empty file, and the temporary QFile closes it again at the
    // end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    const Vantle local = f.add(file, VantleKind::File);
    const Vantle site = f.add(u"https://a.example"_s, VantleKind::Web);
    const std::unique_ptr<QMenu> siteMenu(f.menus.menu(site, nullptr));
    QVERIFY(!titles(*siteMenu).contains(u"Reveal in File Manager"_s));
    QVERIFY(!titles(*siteMenu).contains(u"Set Location on This Computer…"_s));
    f.trigger(local, u"Reveal in File Manager"_s);
    // The workspace notes each request as text, so the one entry shows both the action and the
    // file URL it was given.
    QCOMPARE(f.workspace.requests,
             QStringList{u"reveal "_s + QUrl::fromLocalFile(file).toString()});
}

void TestVantleContextMenu::secondaryClickAndMenuKeyOpenIt_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The Menu key reaches a widget as a context-menu request from the keyboard.
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestVantleContextMenu::secondaryClickAndMenuKeyOpenIt()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Fixture f;
    f.add(u"https://a.example"_s, VantleKind::Web);
    ShelfController shelf(f.shelfServices());
    shelf.toggleShelf();
    // The clicks and keys below are meant for an active window, so the test waits for it first.
    QVERIFY(QTest::qWaitForWindowActive(shelf.window()));
    VantleCollectionView *view = shelf.collection();
    // Tile 0 is the only Vantle, and the click is given in the viewport's coordinates.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(0).center());
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QCOMPARE(titles(*menu).first(), u"Open"_s);
    // The secondary click must also select the tile under it.
    QCOMPARE(view->selection(), std::optional<qsizetype>(0));
    menu->close();
    // The first menu must be gone before the keyboard part, or the next wait would find it and
    // pass at once.
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // From the keyboard: Down selects the first tile, the key opens its menu.
    QTest::keyClick(shelf.filterField(), Qt::Key_Down);
    if (key == Qt::Key_Menu) {
        // The request takes its position twice, in the field's own coordinates and in those of the
        // screen.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  shelf.filterField()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(shelf.filterField(), &request);
    } else {
        QTest::keyClick(shelf.filterField(), Qt::Key(key), modifiers);
    }
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    // The tile's menu, not the filter field's own.
    menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QCOMPARE(titles(*menu).first(), u"Open"_s);
    menu->close();
}

void TestVantleContextMenu::otherTagFindsAnyTagByItsWords()
{
    const QString longTag = u"Project 010/"_s + QString(100000, u'x');
    // "Area 1" lacks the word "proj", so the first filter leaves the three projects. With "01" the
    // tag "Project 020" drops out too, leaving "Project 001" and the long tag.
    TagChooser chooser({u"Area 1"_s, u"Project 001"_s, longTag, u"Project 020"_s});
    QSignalSpy chosen(&chooser, &TagChooser::chosen);
    chooser.show();
    // Every word, in any order, case aside; the first match is selected.
    QTest::keyClicks(&chooser.filterField(), u"PROJ 0"_s);
    QCOMPARE(chooser.list().model()->rowCount(), 3);
    QTest::keyClicks(&chooser.filterField(), u"1"_s);
    QCOMPARE(chooser.list().model()->rowCount(), 2);
    // The arrows move through the list while the field keeps the typing.
    QTest::keyClick(&chooser.filterField(), Qt::Key_Down);
    QCOMPARE(chooser.filterField().text(), u"PROJ 01"_s);
    // A row shows the beginning of a long tag; choosing it takes the whole tag.
    QVERIFY(chooser.list().currentIndex().data().toString().size() <= 201);
    QTest::keyClick(&chooser.filterField(), Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    // The first argument of the one signal must be the full tag, not the shortened text of the
    // row.
    QCOMPARE(chosen[0][0].toString(), longTag);
}

QTEST_MAIN(TestVantleContextMenu)
#include "tst_vantlecontextmenu.moc"
