#pragma once

#include "platform/linux/applicationservice.h"

class DestinationParser;
class LibraryStore;
class Preferences;
class Workspace;

// The running program's side of the command line: serves a request on its
// library, asking nobody, and answers once a change is in the data file (or
// could not be written).
namespace CommandLineServer {

struct Services {
    LibraryStore &store;
    const Preferences &preferences;
    Workspace &workspace;
    const DestinationParser &parser;
};

void serve(Services services, const QStringList &arguments, const QString &folder,
           const ApplicationService::CommandReply &reply);

} // namespace CommandLineServer
