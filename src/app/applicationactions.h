#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class AppDelegate;
class LibraryStore;

// What the running program does when asked by name: on the session bus
// (org.freedesktop.Application.ActivateAction), from `dodazev --action` and
// so from any desktop's own shortcut binding. "open" takes a Vantle's id as
// its one parameter; the others take none.
namespace ApplicationActions {

QStringList names();

// Empty when `name` with `parameter` can be run; otherwise why not, in words
// for the one who asked. With a store, "open" must name one of its Vantles.
QString problem(const QString &name, const QVariantList &parameter,
                const LibraryStore *store = nullptr);

// Runs an action `problem` accepted.
void run(AppDelegate &delegate, const QString &name, const QVariantList &parameter);

} // namespace ApplicationActions
