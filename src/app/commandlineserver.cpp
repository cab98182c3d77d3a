#include "app/commandlineserver.h"

#include "core/store/librarystore.h"

using namespace Qt::StringLiterals;

namespace CommandLineServer {

void serve(Services services, const QStringList &arguments, const QString &folder,
           const ApplicationService::CommandReply &reply)
{
    LibraryCommand command({services.store, services.preferences, services.workspace,
                            services.dialogs, services.parser},
                           true);
    LibraryCommand::Result result = command.run(arguments, folder);
    const std::function<bool()> then = std::exchange(result.then, {});
    if (!result.changedLibrary) {
        reply(result);
    } else {
        services.store.whenIdle(
            [reply, result, path = services.store.currentDataPath()](bool saved) mutable {
                if (!saved) {
                    result.status = LibraryCommand::LibraryFailed;
                    result.err += u"dodazev: the change could not be saved to “%1”; Dodazev holds "
                                  u"it and tries again with the next change\n"_s.arg(path);
                }
                reply(result);
            });
    }
    // Opened after the answer: a destination missing here asks the user where it went.
    if (then)
        then();
}

} // namespace CommandLineServer
