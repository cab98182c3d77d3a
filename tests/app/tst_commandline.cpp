/*
 * Runs the command-line binary as a separate process and checks its exit status, its output, the
 * data file and what was opened. initTestCase() builds a library of four entries with the binary
 * itself and keeps the file's bytes; init() puts them back before a test or row and starts the
 * program when the data tag begins with "running". Expected texts carry placeholders such as
 * {docs} and {home}, which filled() replaces from m_names. Most cases are rows of one table run by
 * commands(); the later tests cover changes across a program start, parallel commands, a broken
 * library, a shell pipeline and the window commands.
 */
#include "app/commandlinefixture.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

// The command line through the real binary, on a private session bus and an
// X server of its own: each command alone (working on the data file) and
// with a Dodazev running (asking it over the bus), from the same library.
class TestCommandLine : public CommandLineFixture {
    Q_OBJECT

    // Every row twice: with no program, and with one running.
    static void addRow(const char *scenario, const QStringList &arguments, int status,
                       bool changesFile, const QString &out, const QString &err,
                       const QString &listed, const QString &opened = QString())
    {
        // The mode must stay at the front of the tag, as in "running: add": init() and commands()
        // decide by how the tag starts.
        for (const char *mode : {"alone", "running"})
            QTest::addRow("%s: %s", mode, scenario)
                << arguments << status << changesFile << out << err << listed << opened;
    }

    // Two rows: with no program, and with one running (started by init()).
    static void aloneAndRunning()
    {
        // init() acts on the row names; the column lets the test confirm that the program really
        // is, or is not, running.
        QTest::addColumn<bool>("withProgram");
        QTest::newRow("alone") << false;
        QTest::newRow("running") << true;
    }

    // The listing of the untouched fixture, sorted by name. Rows below cut it by line number (0
    // Docs, 1 Gone, 2 Projects, 3 Team mail), so a change here shifts their expected texts.
    static QString everything()
    {
        return u"Docs\thttps://docs.example.org/guide\n"
               u"Gone\t{home}/gone.txt\n"
               u"Projects\t{home}/Projects\n"
               u"Team mail\tmailto:team@example.org\n"_s;
    }

    // An add answers with action, id, name and target, separated by tabs; field 1 is the id.
    static QString idOf(const QString &addLine) { return addLine.section(u'\t', 1, 1); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
        QVERIFY(m_dir.isValid());
        QVERIFY(m_home.install());
        // The folder must exist before it is added, since a path that is not there is refused.
        QVERIFY(QDir().mkpath(m_home.path(u"home/Projects"_s)));
        QVERIFY(m_home.write(u"home/-draft.txt"_s, "a draft\n"));
        QVERIFY(!running());
        // The fixture, made by the command line itself with no program running.
        const Outcome docs = dodazev({u"add"_s, u"https://docs.example.org/guide"_s, u"--name"_s,
                                      u"Docs"_s, u"--tag"_s, u"Work/Docs"_s});
        QCOMPARE(docs.status, 0);
        const Outcome mail = dodazev({u"add"_s, u"mailto:team@example.org"_s, u"--name"_s,
                                      u"Team mail"_s, u"--tag"_s, u"Work"_s});
        QCOMPARE(mail.status, 0);
        const Outcome folder = dodazev({u"add"_s, u"Projects"_s, u"--notes"_s, u"code"_s});
        QCOMPARE(folder.status, 0);
        // The file exists just long enough to be accepted, then is deleted. That leaves an entry
        // whose target is missing, for the rows that open or add it.
        QVERIFY(m_home.write(u"home/gone.txt"_s, "soon gone\n"));
        QCOMPARE(dodazev({u"add"_s, u"gone.txt"_s, u"--name"_s, u"Gone"_s}).status, 0);
        QVERIFY(QFile::remove(m_home.path(u"home/gone.txt"_s)));
        QVERIFY(!running());
        // Ids are new on each run, so they are taken from the answers of the add commands.
        m_names = {{u"{docs}"_s, idOf(docs.out)},
                   {u"{mail}"_s, idOf(mail.out)},
                   {u"{folder}"_s, idOf(folder.out)},
                   {u"{home}"_s, m_home.path(u"home"_s)}};
        // Taken after the last addition, because the rows are compared with this copy.
        m_fixture = dataFile();
        QVERIFY(m_fixture.contains("docs.example.org"));
    }

    void init()
    {
        // The file is restored before the program starts, so that the program loads the fixture
        // and not what the previous row left.
        restoreFixture();
        // A test without data rows has no tag; the text is then empty and no program is started.
        // Such tests start one themselves where they need it.
        if (QByteArray(QTest::currentDataTag()).startsWith("running")) {
            startProgram();
            m_onlyThroughTheProgram = true;
        }
    }

    void cleanup()
    {
        // Runs after rows without a program too, so stopProgram() must cope with nothing to stop.
        m_onlyThroughTheProgram = false;
        stopProgram();
    }

    void commands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // 0 is success, also when a list is empty or an addition already exists; 1 a request that
        // could not be carried out; 2 wrong usage. A library that cannot be read gives 3, tested
        // separately.
        QTest::addColumn<int>("status");
        // The data file differs from the fixture afterwards.
        QTest::addColumn<bool>("changesFile");
        // The whole standard output; a * in place of an id stands for a new one.
        QTest::addColumn<QString>("out");
        // A part of the standard error. Empty means that nothing may be written there.
        QTest::addColumn<QString>("err");
        // `dodazev list` afterwards.
        QTest::addColumn<QString>("listed");
        // The address the browser was asked to open.
        QTest::addColumn<QString>("opened");

        const QString all = everything();
        const QString docs = u"https://docs.example.org/guide"_s;
        addRow("list all", {u"list"_s}, 0, false, all, {}, all);
        addRow("list a query", {u"list"_s, u"team"_s}, 0, false,
               u"Team mail\tmailto:team@example.org\n"_s, {}, all);
        // The tag is matched without regard to letter case and takes in nested tags: "work" finds
        // Team mail under Work and Docs under Work/Docs.
        addRow("list a tag and what is inside it", {u"list"_s, u"--tag"_s, u"work"_s}, 0, false,
               u"Docs\t"_s + docs + u"\nTeam mail\tmailto:team@example.org\n"_s, {}, all);
        addRow("list nothing matches", {u"list"_s, u"zebra"_s}, 0, false, {}, {}, all);
        // Compared character by character, so key order, indentation and the empty tags array over
        // two lines all count.
        addRow("list json", {u"list"_s, u"--json"_s, u"projects"_s}, 0, false,
               u"[\n    {\n        \"id\": \"{folder}\",\n        \"kind\": \"folder\",\n"
               u"        \"name\": \"Projects\",\n        \"notes\": \"code\",\n"
               u"        \"tags\": [\n        ],\n        \"target\": \"{home}/Projects\"\n"
               u"    }\n]\n"_s,
               {}, all);
        addRow("list unknown option", {u"list"_s, u"--color"_s}, 2, false, {},
               u"dodazev list: unknown option “--color”"_s, all);
        // Opening counts the opening in the file.
        addRow("open by query", {u"open"_s, u"docs"_s}, 0, true, {}, {}, all, docs);
        addRow("open by id", {u"open"_s, u"{docs}"_s}, 0, true, {}, {}, all, docs);
        addRow("open a typed address", {u"open"_s, u"example.net/typed"_s}, 0, false, {}, {}, all,
               u"https://example.net/typed"_s);
        addRow("open what is not on this computer", {u"open"_s, u"gone"_s}, 1, false, {},
               u"dodazev open: “Gone” can’t be found on this computer"_s, all);
        addRow("open nothing matches", {u"open"_s, u"zebra"_s}, 1, false, {},
               u"dodazev open: nothing matches “zebra”"_s, all);
        addRow("add", {u"add"_s, u"https://news.example.com/"_s, u"--name"_s, u"News"_s}, 0, true,
               u"added\t*\tNews\thttps://news.example.com/\n"_s, {},
               all.section(u'\n', 0, 1) + u"\nNews\thttps://news.example.com/\n"_s +
                   all.section(u'\n', 2));
        // The entry is recognised by its address. The answer shows the stored id and name, and
        // "Other" is dropped.
        addRow("add a duplicate changes nothing", {u"add"_s, docs, u"--name"_s, u"Other"_s}, 0,
               false, u"exists\t{docs}\tDocs\t"_s + docs + u'\n', {}, all);
        addRow("add a duplicate with update",
               {u"add"_s, docs, u"--name"_s, u"Guide"_s, u"--update"_s}, 0, true,
               u"updated\t{docs}\tGuide\t"_s + docs + u'\n', {},
               all.section(u'\n', 1, 1) + u"\nGuide\t"_s + docs + u'\n' + all.section(u'\n', 2));
        addRow("add an update that changes nothing",
               {u"add"_s, docs, u"--name"_s, u"Docs"_s, u"--update"_s}, 0, false,
               u"exists\t{docs}\tDocs\t"_s + docs + u'\n', {}, all);
        // The first destination is good, yet it is not added either: one bad destination stops the
        // whole command.
        addRow("add what is no destination adds nothing",
               {u"add"_s, u"https://news.example.com/"_s, u"no such thing"_s}, 1, false, {},
               u"“no such thing” is not a web address"_s, all);
        addRow("add a relative path that is not there", {u"add"_s, u"./missing.txt"_s}, 1, false,
               {}, u"dodazev add: there is no file or folder “./missing.txt” in “{home}”"_s, all);
        // After -- a leading dash no longer marks an option. The new name sorts ahead of Docs.
        addRow("add a file named like an option, and values after =",
               {u"add"_s, u"--tag=Drafts"_s, u"--"_s, u"-draft.txt"_s}, 0, true,
               u"added\t*\t-draft.txt\t{home}/-draft.txt\n"_s, {},
               u"-draft.txt\t{home}/-draft.txt\n"_s + all);
        // Escape, bell and the right-to-left override become one space each, hence two spaces
        // before "Name". Printed raw, they could retitle the terminal or reorder the line.
        addRow("add with control characters, listed as spaces",
               {u"add"_s, u"https://esc.example.com/"_s, u"--name"_s,
                u"Bad\x1b]0;owned\x07\u202eName"_s},
               0, true, u"added\t*\tBad ]0;owned  Name\thttps://esc.example.com/\n"_s, {},
               u"Bad ]0;owned  Name\thttps://esc.example.com/\n"_s + all);
        addRow("add an empty destination", {u"add"_s, u""_s}, 1, false, {},
               u"dodazev add: a destination is empty; nothing was added"_s, all);
        // The library already has an entry with this target, but the missing file is reported
        // rather than "exists".
        addRow("add a file that is not there", {u"add"_s, u"{home}/gone.txt"_s}, 1, false, {},
               u"“{home}/gone.txt”: there is no such file or folder; nothing was added"_s, all);
        addRow("add an address with no website", {u"add"_s, u"https:"_s}, 1, false, {},
               u"“https:”: the address names no website"_s, all);
        addRow("add a script address", {u"add"_s, u"javascript:alert(1)"_s}, 1, false, {},
               u"“javascript:alert(1)”: a javascript: address runs or holds content"_s, all);
        // An empty option value is wrong usage, status 2, while an empty destination above gives
        // 1.
        addRow("list an empty tag", {u"list"_s, u"--tag="_s}, 2, false, {},
               u"dodazev list: --tag needs a tag, not an empty text"_s, all);
        addRow("add a name for two",
               {u"add"_s, u"a.example"_s, u"b.example"_s, u"--name"_s, u"X"_s}, 2, false, {},
               u"--name names one destination, not 2"_s, all);
        addRow("remove", {u"remove"_s, u"{mail}"_s}, 0, true, u"removed\t{mail}\tTeam mail\n"_s, {},
               all.section(u'\n', 0, 2) + u'\n');
        // The known id comes first and still must not be removed, as the unknown one fails the
        // whole command.
        addRow("remove an unknown id removes nothing",
               {u"remove"_s, u"{mail}"_s, u"00000000-0000-0000-0000-000000000001"_s}, 1, false, {},
               u"no Vantle in the library has the id"_s, all);
        // Removing Work also takes away the nested Work/Docs, so Docs is left with Read alone.
        // Projects never had Work, which is no error. The listing shows no tags and stays the
        // same.
        addRow(
            "tag",
            {u"tag"_s, u"{docs}"_s, u"{folder}"_s, u"--add"_s, u"Read"_s, u"--remove"_s, u"Work"_s},
            0, true, u"{docs}\tDocs\tRead\n{folder}\tProjects\tRead\n"_s, {}, all);
        // Docs already has this tag in another letter case, so the stored spelling stays. Removing
        // a tag it lacks changes nothing either.
        addRow("tag changes nothing, in any letter case",
               {u"tag"_s, u"{docs}"_s, u"--add"_s, u"work/docs"_s, u"--remove"_s, u"absent"_s}, 0,
               false, u"{docs}\tDocs\tWork/Docs\n"_s, {}, all);
        // With its one tag gone, the last field is empty and the line ends in a tab.
        addRow("tag removes in any letter case", {u"tag"_s, u"{mail}"_s, u"--remove"_s, u"WORK"_s},
               0, true, u"{mail}\tTeam mail\t\n"_s, {}, all);
        addRow("tag without a tag", {u"tag"_s, u"{docs}"_s}, 2, false, {},
               u"give a tag to add (--add) or to remove (--remove)"_s, all);
    }

    void commands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(bool, changesFile);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, listed);
        QFETCH(QString, opened);
        const bool alone = QByteArray(QTest::currentDataTag()).startsWith("alone");

        const Outcome outcome = dodazev(filled(arguments));
        QCOMPARE(outcome.status, status);
        // A new id cannot be known beforehand, so it must merely be a valid, non-null UUID. The
        // other three fields are compared after "*" and its tab are cut from the expected text:
        // "added", "News" and the address with its line end.
        if (out.contains(u"\t*\t"_s)) {
            const QStringList parts = outcome.out.split(u'\t');
            QCOMPARE(parts.size(), 4);
            QVERIFY(!QUuid::fromString(parts[1]).isNull());
            QCOMPARE(parts[0] + u'\t' + parts[2] + u'\t' + parts[3], filled(out).remove(u"*\t"_s));
        } else {
            QCOMPARE(outcome.out, filled(out));
        }
        QVERIFY2(outcome.err.contains(filled(err)), qPrintable(outcome.err));
        // Any text contains the empty one, so the check above proves nothing for a row that
        // expects no error.
        if (err.isEmpty())
            QCOMPARE(outcome.err, QString());
        // A command must neither leave a program running nor end the one that was there.
        QCOMPARE(running(), !alone);
        // A change is in the file when the command answers (an opening is
        // counted after the answer); a command that changes nothing leaves
        // every Vantle as it was, its time included.
        QVERIFY(items(m_fixture).isArray());
        if (!changesFile)
            QCOMPARE(items(dataFile()), items(m_fixture));
        else if (opened.isEmpty())
            QVERIFY(items(dataFile()) != items(m_fixture));
        else
            QTRY_VERIFY_WITH_TIMEOUT(items(dataFile()) != items(m_fixture), 10000);

        // Runs after the file comparison and asks through a fresh command, so it shows what a user
        // would see next.
        QCOMPARE(dodazev({u"list"_s}).out, filled(listed));
        if (!opened.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(m_home.opened(), QStringList{opened}, 10000);
    }

    // Without a program, the change is in the file and a later start shows it;
    // with one, it holds the change and writes it.
    void changesReachTheFile()
    {
        QCOMPARE(dodazev({u"add"_s, u"https://alone.example.com/"_s}).status, 0);
        QVERIFY(dataFile().contains("alone.example.com"));
        startProgram();
        // No name was given, so one was made from the address: alone.example.com became "Alone".
        QCOMPARE(dodazev({u"list"_s, u"alone"_s}).out, u"Alone\thttps://alone.example.com/\n"_s);
        QCOMPARE(dodazev({u"add"_s, u"https://running.example.com/"_s}).status, 0);
        QTRY_VERIFY_WITH_TIMEOUT(dataFile().contains("running.example.com"), 10000);
        // The program's own write must keep the entry that was added before it started.
        QVERIFY(dataFile().contains("alone.example.com"));
    }

    // Commands started together, with no program or through one: every
    // addition and every tag is kept.
    void parallelCommandsLoseNothing_data() { aloneAndRunning(); }
    void parallelCommandsLoseNothing()
    {
        QFETCH(bool, withProgram);
        QCOMPARE(running(), withProgram);
        // QProcess can be neither copied nor moved; the pointers let the vector grow while the
        // processes run.
        std::vector<std::unique_ptr<QProcess>> commands;
        const auto start = [&](const QStringList &arguments) {
            auto &process = commands.emplace_back(std::make_unique<QProcess>());
            process->setProcessEnvironment(commandEnvironment());
            process->start(QStringLiteral(DODAZEV_BINARY), filled(arguments));
        };
        QStringList expected{u"Work/Docs"_s};
        // Starts 24 commands without waiting in between, so that they overlap: 12 add separate
        // entries and 12 tag the same one. A command that wrote back an outdated copy of the
        // library would lose another's change.
        for (int i = 0; i < 12; ++i) {
            start({u"add"_s, u"https://p%1.example.com/"_s.arg(i)});
            start({u"tag"_s, u"{docs}"_s, u"--add"_s, u"T%1"_s.arg(i)});
            expected << u"T%1"_s.arg(i);
        }
        for (const auto &process : commands) {
            QVERIFY(process->waitForFinished(120000));
            QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                     process->readAllStandardError().constData());
        }
        const QJsonArray vantles =
            QJsonDocument::fromJson(dodazev({u"list"_s, u"--json"_s}).out.toUtf8()).array();
        // The four fixture entries and the 12 additions.
        QCOMPARE(vantles.size(), 4 + 12);
        qsizetype docs = 0;
        for (const QJsonValue &vantle : vantles) {
            if (vantle[u"name"_s] != u"Docs"_s)
                continue;
            ++docs;
            QStringList tags;
            for (const QJsonValue &tag : vantle[u"tags"_s].toArray())
                tags << tag.toString();
            // The order in which parallel commands finish is not fixed, so both lists are sorted.
            // Docs must have 13 tags: Work/Docs and T0 to T11.
            tags.sort();
            expected.sort();
            QCOMPARE(tags, expected);
        }
        // Without this count the loop would pass even if Docs were gone, having compared nothing.
        QCOMPARE(docs, 1);
    }

    // A library that cannot be read is not replaced by a command.
    void unreadableLibraryIsLeftAlone()
    {
        // The JSON breaks off in the middle. The command must fail with its own status and leave
        // these exact bytes, from which a user might still rescue something.
        const QByteArray broken = "{\"items\": [ this is not JSON";
        QFile file(dataPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
        file.close();
        const Outcome outcome = dodazev({u"add"_s, u"https://lost.example.com/"_s});
        QCOMPARE(outcome.status, 3);
        QVERIFY2(outcome.err.contains(u"could not be read; nothing was done"_s),
                 qPrintable(outcome.err));
        QCOMPARE(dataFile(), broken);
    }

    // What a launcher does with the list: the first line's target, opened.
    void pipeline_data() { aloneAndRunning(); }
    void pipeline()
    {
        QFETCH(bool, withProgram);
        QCOMPARE(running(), withProgram);
        QProcess shell;
        shell.setProcessEnvironment(m_home.environment());
        // The first argument after the script becomes $0, here the binary's path. The first line
        // of the list is Docs, cut takes its second tab-separated field, the target, and xargs
        // hands that to open.
        shell.start(u"sh"_s, {u"-c"_s, u"\"$0\" list | head -1 | cut -f2 | xargs \"$0\" open"_s,
                              QStringLiteral(DODAZEV_BINARY)});
        QVERIFY(shell.waitForFinished(20000));
        QCOMPARE(shell.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_home.opened(), QStringList{u"https://docs.example.org/guide"_s},
                                  10000);
    }

    // The commands a desktop's shortcut runs: hide with nothing running
    // starts nothing; show brings up the running program's shelf and hide
    // takes it down.
    void windowCommands()
    {
        QCOMPARE(dodazev({u"hide"_s}).status, 0);
        QVERIFY(!running());
        // The extra word is wrong usage, and it must be refused before any program is started.
        QCOMPARE(dodazev({u"show"_s, u"now"_s}).status, 2);
        QVERIFY(!running());
        startProgram();
        // xdotool prints the ids of visible windows with exactly this title, so empty output means
        // that the shelf is not shown.
        const auto shelfShown = [] {
            QProcess search;
            search.start(u"xdotool"_s,
                         {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Dodazev$"_s});
            search.waitForFinished(10000);
            return !search.readAllStandardOutput().trimmed().isEmpty();
        };
        QCOMPARE(dodazev({u"show"_s}).status, 0);
        // The command may answer before the window appears or disappears, so both states are
        // polled for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(shelfShown(), 10000);
        QCOMPARE(dodazev({u"hide"_s}).status, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!shelfShown(), 10000);
    }
};

// The test opens no windows itself, as the program and xdotool run as separate processes, so an
// application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
