/*
 * Checks the state behind the Vantle editor without showing a window: what its fields, titles,
 * application list and folder option say after a series of edits. A test builds a Fixture, asks it
 * for a form over a real parser and a fake application catalog, then calls the form's edit methods
 * in the order a user would and reads the fields back. The form starts from candidates (adding) or
 * from a stored Vantle (editing), and several rules below depend on which. Nothing is saved here.
 */
#include "core/destinations/destinationparser.h"
#include "core/editor/editorform.h"
#include "fakes/fakeapplicationcatalog.h"
#include "platform/linux/inodebookmarks.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// `bookmarks` has to stay above `parser`: members are initialised in the order they are declared,
// and the parser is built from it. The folder "Projects" exists on disk before a test runs, so it
// can be used as a real folder destination.
struct Fixture {
    QTemporaryDir dir;
    InodeBookmarks bookmarks;
    DestinationParser parser{bookmarks};
    FakeApplicationCatalog catalog;

    Fixture()
    {
        QDir(dir.path()).mkpath(u"Projects"_s);
        // Deliberately unsorted: "App 10" comes before "App 9" to tell natural order from plain
        // text order, and files.desktop appears twice under different titles to show which entry
        // is kept.
        catalog.applications = {{u"/apps/zed.desktop"_s, u"Zed"_s},
                                {u"/apps/files.desktop"_s, u"Files"_s},
                                {u"/apps/app10.desktop"_s, u"App 10"_s},
                                {u"/apps/app9.desktop"_s, u"App 9"_s},
                                {u"/apps/files.desktop"_s, u"Files again"_s}};
    }
    QString folder() const { return dir.filePath(u"Projects"_s); }
    // The result is dereferenced without a check, so `text` must be something the parser accepts.
    VantleCandidate candidate(const QString &text) const { return *parser.candidate(text); }
    EditorForm form(QList<VantleCandidate> candidates = {},
                    std::optional<Vantle> editing = std::nullopt)
    {
        return EditorForm(parser, catalog, std::move(candidates), std::move(editing));
    }
};

QStringList titles(const EditorForm &form)
{
    QStringList result;
    for (const EditorForm::OpenWithItem &item : form.openWith())
        result << item.title;
    return result;
}

} // namespace

class TestEditorForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modes_data();
    void modes();
    void editingFillsTheFields();
    void openInListsTheApplicationsOnce();
    void aStoredApplicationNoLongerListedStaysChosen();
    void folderOption_data();
    void folderOption();
    void typingADestination();
    void folderOptionNeverForMany();
    void nameFollowsTheTypedDestination_data();
    void nameFollowsTheTypedDestination();
    void anEditedVantleKeepsItsName();
    void acceptingTurnsAnEditIntoAnAdd();
};

void TestEditorForm::modes_data()
{
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("save");
    QTest::addColumn<bool>("fieldsEnabled");

    QTest::newRow("nothing yet")
        << QStringList{} << QString() << QString()
        << u"Paste, browse, or drop. A destination is all that is required."_s << u"Save Vantle"_s
        << true;
    QTest::newRow("one destination")
        << QStringList{u"https://qt.io/docs"_s} << u"https://qt.io/docs"_s << u"Qt"_s
        << u"Paste, browse, or drop. A destination is all that is required."_s << u"Save Vantle"_s
        << true;
    QTest::newRow("three destinations: batch")
        << QStringList{u"https://a.example"_s, u"https://b.example"_s, u"ann@example.com"_s}
        << u"3 destinations — see summary above"_s << u"Names detected automatically"_s
        << u"3 items will be created with the shared tags and note below."_s
        << u"Auto-create 3 Vantles"_s << false;
}

// One form per row, compared as a whole: the number of targets decides between single and batch
// mode, and with it the summary, the save title and whether the fields can be edited.
void TestEditorForm::modes()
{
    QFETCH(QStringList, targets);
    QFETCH(QString, destination);
    QFETCH(QString, name);
    QFETCH(QString, summary);
    QFETCH(QString, save);
    QFETCH(bool, fieldsEnabled);
    Fixture f;
    QList<VantleCandidate> candidates;
    for (const QString &target : std::as_const(targets))
        candidates << f.candidate(target);
    const EditorForm form = f.form(candidates);
    QCOMPARE(form.title(), u"Add Vantle"_s);
    QCOMPARE(form.destination, destination);
    // An empty expected name means "not checked", which is how the "nothing yet" row uses it.
    if (!name.isEmpty())
        QCOMPARE(form.name, name);
    QCOMPARE(form.summary(), summary);
    QCOMPARE(form.saveTitle(), save);
    QCOMPARE(form.fieldsEnabled(), fieldsEnabled);
    QCOMPARE(form.isBatch(), targets.size() > 1);
    if (form.isBatch())
        QCOMPARE(form.batchText().split(u'\n').first(),
                 candidates.first().name + u" — https://a.example"_s);
}

void TestEditorForm::editingFillsTheFields()
{
    Fixture f;
    const Vantle vantle{.name = u"Docs"_s,
                        .target = u"https://qt.io/docs"_s,
                        .kind = VantleKind::Web,
                        .tags = {u"Work/Dev"_s, u"Reading"_s},
                        .notes = u"line one\nline two"_s};
    // No candidates are passed: the form makes its single candidate from the stored target, as the
    // last two checks show.
    const EditorForm form = f.form({}, vantle);
    QCOMPARE(form.title(), u"Edit Vantle"_s);
    QCOMPARE(form.destination, u"https://qt.io/docs"_s);
    QCOMPARE(form.name, u"Docs"_s);
    // The stored list is shown as one line joined with ", ", and the slash inside "Work/Dev" is
    // left alone.
    QCOMPARE(form.tags, u"Work/Dev, Reading"_s);
    QCOMPARE(form.notes, u"line one\nline two"_s);
    QCOMPARE(form.candidates().size(), 1);
    QCOMPARE(form.candidates().first().target, vantle.target);
}

void TestEditorForm::openInListsTheApplicationsOnce()
{
    Fixture f;
    const EditorForm form = f.form({f.candidate(u"https://qt.io"_s)});
    // By display name in natural order, each desktop file once (first wins).
    QCOMPARE(titles(form),
             (QStringList{u"Default app"_s, u"App 9"_s, u"App 10"_s, u"Files"_s, u"Zed"_s}));
    // Index 0 is the default application, which has no path of its own, hence nullopt below.
    QCOMPARE(form.selectedApplication(), 0);
    QCOMPARE(form.selectedApplicationPath(), std::nullopt);
    // One entry after several reads of the list: the catalog is asked once for this destination,
    // not each time the list is shown.
    QCOMPARE(f.catalog.asked, QList<QUrl>{QUrl(u"https://qt.io"_s)});
}

void TestEditorForm::aStoredApplicationNoLongerListedStaysChosen()
{
    Fixture f;
    Vantle vantle{.name = u"Qt"_s, .target = u"https://qt.io"_s, .kind = VantleKind::Web};
    // This path is not in the catalog, so the form has to add an entry itself and take its title
    // from the file name without ".desktop".
    vantle.openWithAppPath = u"/opt/gone/old-browser.desktop"_s;
    const EditorForm form = f.form({}, vantle);
    // The added entry goes to the end, after "Zed", instead of being sorted in by name.
    QCOMPARE(titles(form).last(), u"old-browser"_s);
    QCOMPARE(form.selectedApplication(), form.openWith().size() - 1);
    QCOMPARE(form.selectedApplicationPath(), vantle.openWithAppPath);
}

void TestEditorForm::folderOption_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("enabled");
    // "%1" marks the place of the fixture's folder, whose path is not known until the test has
    // made its own Fixture.
    QTest::newRow("a folder") << u"%1"_s << true;
    QTest::newRow("a website") << u"https://qt.io"_s << false;
    QTest::newRow("nothing") << QString() << false;
}

void TestEditorForm::folderOption()
{
    QFETCH(QString, destination);
    QFETCH(bool, enabled);
    Fixture f;
    EditorForm form = f.form();
    form.destinationEdited(destination.replace(u"%1"_s, f.folder()));
    QCOMPARE(form.terminalEnabled(), enabled);
    // Switching the option on has no effect while it is disabled: for the website and for an empty
    // destination, terminalOn() still answers false.
    form.setTerminalOn(true);
    QCOMPARE(form.terminalOn(), enabled);
    // The folder option and "Open in" exclude each other.
    QCOMPARE(form.openWithEnabled(), !enabled);
    // What follows needs the option to be on, which only the folder row achieves.
    if (!enabled)
        return;
    // Choosing an application switches the terminal off again. The path is not one the catalog
    // lists, yet it is reported as chosen.
    form.chooseApplication(u"/apps/terminal-files.desktop"_s);
    QVERIFY(!form.terminalOn());
    QVERIFY(form.openWithEnabled());
    QCOMPARE(form.selectedApplicationPath(), u"/apps/terminal-files.desktop"_s);
}

void TestEditorForm::typingADestination()
{
    Fixture f;
    EditorForm form = f.form();
    // No scheme is typed, and the text still gives a candidate and a name.
    form.destinationEdited(u"qt.io"_s);
    QCOMPARE(form.name, u"Qt"_s);
    QCOMPARE(form.candidates().size(), 1);
    // A chosen application stays chosen while the destination is typed on.
    form.selectApplication(3);
    // Index 3 above is "Files", after "Default app", "App 9" and "App 10". The new destination
    // must keep that choice.
    form.destinationEdited(u"qt.io/docs"_s);
    QCOMPARE(form.name, u"Qt"_s);
    QCOMPARE(form.selectedApplicationPath(), u"/apps/files.desktop"_s);
    // Nothing parses: no destination, only the default application.
    form.destinationEdited(u"not a destination"_s);
    QVERIFY(form.candidates().isEmpty());
    QCOMPARE(titles(form), QStringList{u"Default app"_s});
    QVERIFY(!form.terminalEnabled());
}

void TestEditorForm::folderOptionNeverForMany()
{
    // Folders only, but many at once: no single folder for a terminal.
    Fixture f;
    // A second real folder, so that the number of destinations, not their kind, is what disables
    // the option.
    QDir(f.dir.path()).mkpath(u"Other"_s);
    EditorForm form = f.form({f.candidate(f.folder()), f.candidate(f.dir.filePath(u"Other"_s))});
    QVERIFY(form.isBatch());
    QVERIFY(!form.terminalEnabled());
    form.setTerminalOn(true);
    QVERIFY(!form.terminalOn());
}

void TestEditorForm::nameFollowsTheTypedDestination_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("a web address") << u"https://lwn.net/"_s << u"Lwn"_s;
    // For an e-mail address the name is the whole address, while the web and folder rows take just
    // a part of what was typed.
    QTest::newRow("an e-mail address") << u"carol@example.net"_s << u"carol@example.net"_s;
    QTest::newRow("a folder under home") << u"~/Projects"_s << u"Projects"_s;
}

void TestEditorForm::nameFollowsTheTypedDestination()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    Fixture f;
    // "~" is the fixture's folder, which holds "Projects".
    const QByteArray home = qgetenv("HOME");
    // HOME belongs to the whole process, so the guard below puts it back even when a failed
    // comparison leaves the test early.
    qputenv("HOME", QFile::encodeName(f.dir.path()));
    const auto restore = qScopeGuard([&] { qputenv("HOME", home); });
    EditorForm form = f.form();
    // One keystroke at a time, as the field reports them.
    for (qsizetype i = 1; i <= typed.size(); ++i)
        form.destinationEdited(typed.first(i));
    // The name has to match the complete text, not get stuck on one derived from a shorter prefix
    // along the way.
    QCOMPARE(form.name, name);

    // A name the user writes stays; emptied, the name follows again.
    form.nameEdited(u"My own"_s);
    // The added "x" makes this a different destination, so a name that still followed the text
    // would be recalculated here.
    form.destinationEdited(typed + u"x"_s);
    QCOMPARE(form.name, u"My own"_s);
    // Emptying the name hands it back to the form; the check comes after the next destination
    // edit, which fills it in.
    form.nameEdited(QString());
    form.destinationEdited(typed);
    QCOMPARE(form.name, name);
}

void TestEditorForm::anEditedVantleKeepsItsName()
{
    Fixture f;
    const Vantle vantle{
        .name = u"Docs"_s, .target = u"https://qt.io/docs"_s, .kind = VantleKind::Web};
    EditorForm form = f.form({}, vantle);
    // A name loaded from a stored Vantle counts as the user's own, so a new destination does not
    // replace "Docs".
    form.destinationEdited(u"https://doc.qt.io"_s);
    QCOMPARE(form.name, u"Docs"_s);
}

void TestEditorForm::acceptingTurnsAnEditIntoAnAdd()
{
    Fixture f;
    const Vantle vantle{
        .name = u"Docs"_s, .target = u"https://qt.io/docs"_s, .kind = VantleKind::Web};
    EditorForm form = f.form({}, vantle);
    // Two destinations cannot both go into the one Vantle being edited, so the form stops editing
    // and becomes a batch.
    form.accept({f.candidate(u"https://a.example"_s), f.candidate(u"https://b.example"_s)});
    QVERIFY(!form.editing());
    QVERIFY(form.isBatch());
    QCOMPARE(form.title(), u"Edit Vantle"_s); // the title stays as the editor opened
    // Accepting replaces the earlier candidates instead of adding to them: two become one, and
    // batch mode ends.
    form.accept({f.candidate(u"https://c.example"_s)});
    QCOMPARE(form.destination, u"https://c.example"_s);
    QVERIFY(!form.isBatch());
}

// Runs with a QCoreApplication, so no display is needed. The .moc include is required because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEditorForm)
#include "tst_editorform.moc"
