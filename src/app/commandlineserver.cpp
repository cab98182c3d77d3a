/*
 * Runs one request on the live library and replies once. Without a change the reply is immediate;
 * with one it waits for the store to say whether the file was saved.
 */
#include "app/commandlineserver.h"

#include "app/consoledialogs.h"
#include "core/store/librarystore.h"

using namespace Qt::StringLiterals;

namespace CommandLineServer {

void serve(Services services, const QStringList &arguments, const QString &folder,
           const ApplicationService::CommandReply &reply)
{
    // What goes wrong goes back to the caller, not into a window of this program.
    ConsoleDialogs dialogs;
    LibraryCommand::Result result = LibraryCommand({services.store, services.preferences,
                                                    services.workspace, dialogs, services.parser})
                                        .run(arguments, folder);
    result.err.prepend(dialogs.take());
    if (!result.changedLibrary) {
        reply(result);
        return;
    }
    // May run after serve() has returned, so the reply, result and path are captured by value, and
    // the dialogs' lines were taken before.
    services.store.whenIdle(
        [reply, result, path = services.store.currentDataPath()](bool saved) mutable {
            if (!saved) {
                result.status = LibraryCommand::LibraryFailed;
                // A failed save must not carry the text of a success beside its failure status.
                result.out.clear();
                result.err += u"dodazev: the change could not be saved to “%1”; Dodazev holds "
                              u"it and tries again with the next change\n"_s.arg(path);
            }
            reply(result);
        });
}

} // namespace CommandLineServer
