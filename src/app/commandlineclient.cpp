#include "app/commandlineclient.h"

#include "app/consoledialogs.h"
#include "core/commands/librarycommand.h"
#include "core/destinations/destinationparser.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/clock.h"
#include "platform/linux/applicationservice.h"
#include "platform/linux/autostartloginitems.h"
#include "platform/linux/gioworkspace.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/linux/jsondefaultsstore.h"

#include <QCoreApplication>
#include <QDir>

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

// No Dodazev runs: the command works on the data file here.
int alone(const QStringList &arguments, const QString &folder, std::FILE *out, std::FILE *err)
{
    JsonDefaultsStore defaults(JsonDefaultsStore::standardPath());
    AutostartLoginItems loginItems(QCoreApplication::applicationFilePath());
    Preferences preferences(defaults, loginItems);
    InodeBookmarks bookmarks;
    ConsoleDialogs dialogs(err);
    SystemClock clock;
    GioWorkspace workspace;
    const DestinationParser parser(bookmarks);
    // Loaded, merging, before the constructor returns; the command ends
    // long before a poll would run.
    LibraryStore store({preferences, bookmarks, dialogs, clock},
                       {.defaultFolder = LibraryStore::standardDefaultFolder(),
                        .pollInterval = std::chrono::hours(24)});
    QCoreApplication::sendPostedEvents();
    if (store.fileUnreadable()) {
        print(u"dodazev: the library “%1” could not be read; nothing was done\n"_s.arg(
                  store.currentDataPath()),
              err);
        return LibraryCommand::LibraryFailed;
    }
    LibraryCommand command({store, preferences, workspace, dialogs, parser}, false);
    LibraryCommand::Result result = command.run(arguments, folder);
    if (result.then && !result.then()) {
        result.status = LibraryCommand::NotFound;
        result.err += result.thenFailed + u'\n';
    }
    store.flush();
    defaults.flush();
    QCoreApplication::sendPostedEvents();
    if (result.status == LibraryCommand::Done && dialogs.errors() > 0)
        result.status = LibraryCommand::NotFound;
    const int status = answer(result, out, err);
    if (status == LibraryCommand::Done && store.hasUnsavedChanges()) {
        print(u"dodazev: the change could not be saved to “%1”\n"_s.arg(store.currentDataPath()),
              err);
        return LibraryCommand::LibraryFailed;
    }
    return status;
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
    return alone(arguments, folder, out, err);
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
