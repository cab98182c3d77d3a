/*
 * Drives the search engine table of the settings window as a user would and checks what reaches
 * the preferences. Each test builds its own SettingsFixture, gives its preferences some engines,
 * turns to tab 4 and works on the cells it gets from the SearchTab. Edits go from a cell into the
 * preferences, and deleting an engine makes the cells again, so a test asks for a cell by its new
 * row after a delete. The window has to be on screen, since many of the steps depend on which
 * field has the focus.
 */
#include "settings/settingsfixture.h"
#include "ui/settings/searchenginetextfield.h"
#include "ui/settings/searchtab.h"
#include "ui/settings/settingstabscontroller.h"

#include <QApplication>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The template holds {data}, which the table asks of every template, so tests need to vary just
// the name and the shortcode.
SearchEngineDefinition engine(const QString &name, const QString &shortcode)
{
    return {.name = name, .urlTemplate = u"https://e.example/?q={data}"_s, .shortcode = shortcode};
}

// Types into a field as the user does, and leaves it for another.
void type(SearchEngineTextField *field, const QString &text, QWidget *next)
{
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // Makes the keys replace the old text; without it they would be added to what the field
    // already holds.
    field->selectAll();
    QTest::keyClicks(field, text);
    // Losing the focus is what ends an entry, so the helper waits until the next widget has it
    // before the caller reads the preferences.
    next->setFocus();
    QTRY_VERIFY(next->hasFocus());
}

} // namespace

// Qt Test runs the private slots as tests, and runs searchTabOrder() once for each row that
// searchTabOrder_data() adds.
class TestSettingsSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void marks();
    void editing();
    void typedTextSurvivesAnotherRowsDelete();
    void searchTabOrder_data();
    void searchTabOrder();
};

void TestSettingsSearch::marks()
{
    SettingsFixture f;
    f.controller.tabs().setCurrentIndex(4);
    f.show();
    // Outer spaces do not count when shortcodes are compared, but case does: "g" and " g " collide
    // and are both marked, while "G" stays free.
    f.preferences.setSearchEngines(
        {engine(u"One"_s, u"g"_s), engine(u"Two"_s, u" g "_s), engine(u"Three"_s, u"G"_s)});
    SearchTab &tab = f.controller.search();
    QCOMPARE(tab.table()->rowCount(), 3);
    const QString inUse = u"That shortcode is already in use."_s;
    QVERIFY(tab.field(0, SearchEngineField::Shortcode)->toolTip().contains(inUse));
    QVERIFY(tab.field(1, SearchEngineField::Shortcode)->toolTip().contains(inUse));
    QVERIFY(tab.field(2, SearchEngineField::Shortcode)->toolTip().isEmpty());

    // A new engine shows no marks and has the focus; once named and made
    // again, its empty code and template are marked, its empty conversions not.
    tab.addSearchEngine();
    QCOMPARE(tab.table()->rowCount(), 4);
    // The numbers 0 to 3 are the fields in column order, from Name to Conversions; column 4 holds
    // the row's "×".
    for (int column = 0; column < 4; ++column)
        QVERIFY(tab.field(3, SearchEngineField(column))->toolTip().isEmpty());
    QTRY_VERIFY(tab.field(3, SearchEngineField::Name)->hasFocus());
    // The field is not left before the delete below, so the typed name must be in the preferences
    // by the time the old cells go.
    QTest::keyClicks(tab.field(3, SearchEngineField::Name), u"Four"_s);
    // Deleting another engine makes the cells again.
    tab.deleteSearchEngine(f.preferences.searchEngines().at(2).id);
    // With the engine at index 2 gone, the new one moves from 3 to 2, both in the preferences and
    // in the table.
    QCOMPARE(f.preferences.searchEngines().at(2).name, u"Four"_s);
    QCOMPARE(tab.table()->rowCount(), 3);
    QVERIFY(tab.field(2, SearchEngineField::Shortcode)
                ->toolTip()
                .contains(u"Shortcodes must be one non-space token."_s));
    QVERIFY(tab.field(2, SearchEngineField::UrlTemplate)
                ->toolTip()
                .contains(u"The URL template must contain {data}."_s));
    QVERIFY(tab.field(2, SearchEngineField::Conversions)->toolTip().isEmpty());
}

void TestSettingsSearch::editing()
{
    SettingsFixture f;
    f.controller.tabs().setCurrentIndex(4);
    f.show();
    f.preferences.setSearchEngines({engine(u"One"_s, u"o"_s)});
    SearchTab &tab = f.controller.search();
    SearchEngineTextField *code = tab.field(0, SearchEngineField::Shortcode);
    SearchEngineTextField *name = tab.field(0, SearchEngineField::Name);
    type(code, u"  dd  "_s, name);
    type(name, u" Spaced "_s, code);
    // The table was not made again: the same cells hold the typed text.
    QCOMPARE(tab.field(0, SearchEngineField::Shortcode), code);
    // A shortcode is stored without its outer spaces, "  dd  " as "dd", while a name is stored
    // just as typed.
    QCOMPARE(f.preferences.searchEngines().first().shortcode, u"dd"_s);
    QCOMPARE(f.preferences.searchEngines().first().name, u" Spaced "_s);

    // The "×" of a row deletes without asking. Its tool tip is the name the
    // cells were made with.
    auto *remove = qobject_cast<QToolButton *>(tab.table()->cellWidget(0, 4));
    QVERIFY(remove);
    QVERIFY(remove->toolTip().contains(u"Delete One"_s));
    remove->click();
    QVERIFY(f.preferences.searchEngines().isEmpty());
    QCOMPARE(tab.table()->rowCount(), 0);
    QVERIFY(!f.sheet());
}

void TestSettingsSearch::typedTextSurvivesAnotherRowsDelete()
{
    SettingsFixture f;
    f.controller.tabs().setCurrentIndex(4);
    f.show();
    f.preferences.setSearchEngines({engine(u"One"_s, u"o"_s), engine(u"Two"_s, u"t"_s)});
    SearchTab &tab = f.controller.search();
    SearchEngineTextField *name = tab.field(1, SearchEngineField::Name);
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    name->selectAll();
    QTest::keyClicks(name, u"Renamed"_s);
    // The "×" takes no focus: the field being typed in keeps it.
    qobject_cast<QToolButton *>(tab.table()->cellWidget(0, 4))->click();
    // The renamed engine has moved from row 1 to row 0, so its cell is asked for again instead of
    // using the pointer taken before the click.
    QCOMPARE(f.preferences.searchEngines().size(), 1);
    QCOMPARE(f.preferences.searchEngines().first().name, u"Renamed"_s);
    QCOMPARE(tab.field(0, SearchEngineField::Name)->text(), u"Renamed"_s);
}

void TestSettingsSearch::searchTabOrder_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("toRow"); // -1: focus leaves the table
    QTest::addColumn<int>("toColumn");

    // Tab from the last field passes over the "×" in column 4 and lands in column 0 of the next
    // row.
    QTest::newRow("conversions of the first row to the next row's name")
        << 0 << 3 << false << 1 << 0;
    QTest::newRow("within a row") << 1 << 1 << false << 1 << 2;
    QTest::newRow("back within a row") << 1 << 1 << true << 1 << 0;
    // The test does not read toColumn when toRow is -1; the 0 just fills the column.
    QTest::newRow("conversions of the last row leave the table") << 1 << 3 << false << -1 << 0;
    QTest::newRow("back from the first name leaves the table") << 0 << 0 << true << -1 << 0;
}

void TestSettingsSearch::searchTabOrder()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, backward);
    QFETCH(int, toRow);
    QFETCH(int, toColumn);

    SettingsFixture f;
    f.preferences.setSearchEngines({engine(u"One"_s, u"o"_s), engine(u"Two"_s, u"t"_s)});
    f.controller.tabs().setCurrentIndex(4);
    f.controller.showOver(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&f.controller));
    SearchTab &tab = f.controller.search();
    SearchEngineTextField *from = tab.field(row, SearchEngineField(column));
    from->setFocus();
    QTRY_VERIFY(from->hasFocus());
    // Shift+Tab reaches a widget as Key_Backtab with Shift held, so the backward rows send that
    // pair.
    QTest::keyClick(from, backward ? Qt::Key_Backtab : Qt::Key_Tab,
                    backward ? Qt::ShiftModifier : Qt::NoModifier);
    if (toRow >= 0) {
        SearchEngineTextField *to = tab.field(toRow, SearchEngineField(toColumn));
        QTRY_VERIFY(to->hasFocus());
        // Arriving by Tab selects the whole text, so the next key typed replaces it.
        QCOMPARE(to->selectedText(), to->text());
    } else {
        // The cast also gives null when no widget has the focus, which counts as having left the
        // table too.
        QTRY_VERIFY(!qobject_cast<SearchEngineTextField *>(QApplication::focusWidget()));
    }
}

// The .moc include that follows is needed because a class with Q_OBJECT is declared in a source
// file, not in a header.
QTEST_MAIN(TestSettingsSearch)
#include "tst_settingssearch.moc"
