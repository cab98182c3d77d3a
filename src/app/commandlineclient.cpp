#include "app/commandlineclient.h"

#include "app/consoledialogs.h"
#include "core/commands/librarycommand.h"
#include "core/destinations/destinationparser.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/clock.h"
#include "core/support/filelock.h"
#include "platform/linux/applicationservice.h"
#include "platform/linux/autostartloginitems.h"
#include "platform/linux/gioworkspace.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/linux/jsondefaultsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace CommandLineClient {

namespace {

void print(const QString &text, std::FILE *file)
{
    if (!text.isEmpty())
        std::fputs(text.toLocal8Bit().constData(), file);
}

int answer(const LibraryCommand::Result &result, std::FILE *out, std::FILE *err)
{
    print(result.out, out);
    print(result.err, err);
    return result.status;
}

// No Dodazev runs: the command works on the data file here, one command at
// a time, so that each reads what the one before it wrote.
int alone(const QStringList &arguments, const LibraryCommandRequest &request, std::FILE *out,
          std::FILE *err)
{
    const QString folder = LibraryStore::standardDefaultFolder();
    QDir().mkpath(folder);
    const bool reads = request.verb == LibraryCommandRequest::Verb::List ||
                       request.verb == LibraryCommandRequest::Verb::Open;
    const std::optional<FileLock> turn =
        FileLock::acquire(folder + u"/.command.lock"_s, std::chrono::seconds(30));
    // Reading needs no turn: what is read is whole (the store replaces the
    // file at once), and an opening is counted under the store's own lock.
    if (!turn && !reads) {
        print(u"dodazev: another dodazev command has kept the library busy for 30 seconds, or "
              u"“%1” does not allow a lock; nothing was done\n"_s.arg(folder),
              err);
        return LibraryCommand::LibraryFailed;
    }
    // Started while this command waited for its turn: the program is the writer.
    if (const std::optional<LibraryCommand::Result> served =
            ApplicationService::runInRunning(arguments, request.folder))
        return answer(*served, out, err);
    JsonDefaultsStore defaults(JsonDefaultsStore::standardPath());
    AutostartLoginItems loginItems(QCoreApplication::applicationFilePath());
    Preferences preferences(defaults, loginItems);
    InodeBookmarks bookmarks;
    ConsoleDialogs dialogs;
    SystemClock clock;
    GioWorkspace workspace;
    const DestinationParser parser(bookmarks);
    const LibraryStore::Options options{.defaultFolder = folder,
                                        .pollInterval = std::chrono::hours(24)};
    // Reading a library that was never saved makes no file: it is empty.
    const LibraryStore::Services services{preferences, bookmarks, dialogs, clock};
    std::optional<LibraryStore> store;
    if (reads) {
        store.emplace(services, options, VantleLibrary{});
        if (QFileInfo::exists(store->dataPath()))
            store.reset();
    }
    // Loaded, merging, before the constructor returns; the command ends long
    // before a poll would run.
    if (!store)
        store.emplace(services, options);
    QCoreApplication::sendPostedEvents();
    if (store->fileUnreadable()) {
        print(dialogs.take(), err);
        print(u"dodazev: the library “%1” could not be read; nothing was done\n"_s.arg(
                  store->currentDataPath()),
              err);
        return LibraryCommand::LibraryFailed;
    }
    LibraryCommand::Result result =
        LibraryCommand({*store, preferences, workspace, dialogs, parser}).run(request);
    store->flush();
    defaults.flush();
    QCoreApplication::sendPostedEvents();
    result.err.prepend(dialogs.take());
    if (result.changedLibrary && store->hasUnsavedChanges()) {
        result.status = LibraryCommand::LibraryFailed;
        result.out.clear();
        result.err +=
            u"dodazev: the change could not be saved to “%1”\n"_s.arg(store->currentDataPath());
    }
    return answer(result, out, err);
}

} // namespace

int run(int argc, char **argv, std::FILE *out, std::FILE *err)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"Dodazev"_s);
    QCoreApplication::setOrganizationName(u"Morvane"_s);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Help and mistakes are answered here, without the bus or the library.
    const LibraryCommandRequest::Parsed parsed = LibraryCommandRequest::parse(arguments);
    if (const auto *help = std::get_if<LibraryCommandRequest::Help>(&parsed))
        return answer({.out = help->text}, out, err);
    if (const auto *mistake = std::get_if<LibraryCommandRequest::Mistake>(&parsed))
        return answer({.status = LibraryCommand::Usage, .err = mistake->text}, out, err);
    const QString folder = QDir::currentPath();
    if (const std::optional<LibraryCommand::Result> served =
            ApplicationService::runInRunning(arguments, folder))
        return answer(*served, out, err);
    LibraryCommandRequest request = std::get<LibraryCommandRequest>(parsed);
    request.folder = folder;
    return alone(arguments, request, out, err);
}

int hide(int argc, char **argv, std::FILE *err)
{
    const QCoreApplication application(argc, argv);
    if (!ApplicationService::isRunning())
        return 0;
    const QString problem = ApplicationService::forwardAction(u"hide"_s, {});
    if (problem.isEmpty())
        return 0;
    print(u"dodazev: %1\n"_s.arg(problem), err);
    return 1;
}

} // namespace CommandLineClient
