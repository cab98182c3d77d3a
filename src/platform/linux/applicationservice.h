#pragma once

#include "core/commands/librarycommand.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <deque>
#include <functional>

// The program on the session bus: it owns the name com.morvane.Dodazev and
// answers org.freedesktop.Application (Activate, Open, ActivateAction) at
// /com/morvane/Dodazev, so launchers activate it and a second start hands
// its files to the first. The command line's requests on the library come
// through com.morvane.Dodazev.CommandLine (Run) on the same object.
class ApplicationService : public QObject {
    Q_OBJECT

public:
    static QString serviceName() { return QStringLiteral("com.morvane.Dodazev"); }
    static QString objectPath() { return QStringLiteral("/com/morvane/Dodazev"); }

    explicit ApplicationService(QObject *parent = nullptr);
    ~ApplicationService() override;

    // Requests waiting to be served at most; further ones are answered on the
    // bus and dropped.
    static constexpr qsizetype maximumWaitingRequests = 64;

    // Requests are served one at a time, in the order they came, each after
    // the previous one has returned: a handler that opens a modal dialog never
    // sees the next request start inside its dialog.
    // False when too many wait already: the request is dropped.
    bool enqueue(std::function<void()> request);

    std::function<void()> onActivate;
    std::function<void(const QList<QUrl> &urls)> onOpen;
    // ActivateAction: `actionProblem` is asked at once and a non-empty answer
    // goes back to the caller as an error; otherwise `onAction` serves it
    // later, as every other request.
    std::function<QString(const QString &action, const QVariantList &parameter)> actionProblem;
    std::function<void(const QString &action, const QVariantList &parameter)> onAction;

    // Run: a command-line request, with the caller's working folder (for
    // relative paths), served in turn as every other request; `reply` answers
    // the caller, once.
    using CommandReply = std::function<void(const LibraryCommand::Result &result)>;
    std::function<void(const QStringList &arguments, const QString &folder, CommandReply reply)>
        onCommand;

    enum class Registration { Registered, NameTaken, NoBus };
    // Takes the name; NameTaken when another process has it already.
    Registration registerOnSessionBus();
    // Gives the name up (the program is ending): callers find no program and
    // work on their own from then on.
    void leaveSessionBus();
    // Whether a process owns the name, asked without starting one.
    static bool isRunning();

    // Hands files and links (or, with none, an activation) to the process
    // that owns the name; false when nobody answered.
    static bool forward(const QList<QUrl> &urls);
    // Hands an action to the process that owns the name: empty when it took
    // it, otherwise what went wrong (its refusal, or nobody answering).
    static QString forwardAction(const QString &action, const QVariantList &parameter);
    // Serves a command-line request in the process that owns the name,
    // without starting one: none when no process owns it.
    static std::optional<LibraryCommand::Result> runInRunning(const QStringList &arguments,
                                                              const QString &folder);
    // Command-line arguments as URLs: links stay links, anything else is a
    // file path made absolute.
    static QList<QUrl> urlsFromArguments(const QStringList &arguments);

private:
    void serveNext();
    void scheduleNext();

    bool m_registered = false;
    std::deque<std::function<void()>> m_requests;
    bool m_serving = false;
    bool m_scheduled = false;
    bool m_toldOverflow = false;
};
