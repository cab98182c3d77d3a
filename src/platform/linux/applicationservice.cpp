/*
 * Serves other processes over the session bus and, in a second process, calls the one already
 * running. Two adaptors turn bus calls into closures on one queue, which is drained one request at
 * a time from the event loop, so that a handler running a nested event loop does not have another
 * started inside it. The calling side looks for the owner of the service name and sends it URLs,
 * an action or a command line, waiting a bounded time for the reply.
 */
#include "platform/linux/applicationservice.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// Its public slots are the methods callers see on the bus. As a child of the service it is
// exported and deleted with it.
class FreedesktopApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit FreedesktopApplicationAdaptor(ApplicationService *service)
        : QDBusAbstractAdaptor(service)
        , m_service(service)
    {}

    // Handlers run after the reply is sent: one may open a modal dialog, and
    // the caller should not wait for the user to answer it.
    void later(std::function<void()> work) { m_service->enqueue(std::move(work)); }

public Q_SLOTS:
    void Activate(const QVariantMap &)
    {
        // The handler is looked up when the request is served, not when it arrives, so one set in
        // between is still used.
        later([service = m_service] {
            if (service->onActivate)
                service->onActivate();
        });
    }
    void Open(const QStringList &uris, const QVariantMap &)
    {
        QList<QUrl> urls;
        for (const QString &uri : uris) {
            // A malformed URI, or a text without a scheme such as "notes.txt", is left out and the
            // others still open. The handler is called even when none is left.
            const QUrl url(uri, QUrl::StrictMode);
            if (url.isValid() && !url.scheme().isEmpty())
                urls << url;
        }
        later([service = m_service, urls] {
            if (service->onOpen)
                service->onOpen(urls);
        });
    }
    void ActivateAction(const QString &name, const QVariantList &parameter, const QVariantMap &,
                        const QDBusMessage &message)
    {
        // Asked before queueing, while the caller can still be given an error: once this slot
        // returns, Qt sends the ordinary empty reply.
        const QString problem =
            m_service->actionProblem ? m_service->actionProblem(name, parameter) : QString();
        if (!problem.isEmpty()) {
            // Holds back Qt's automatic reply, so that the error is the one answer to this call.
            message.setDelayedReply(true);
            QDBusConnection::sessionBus().send(
                message.createErrorReply(QDBusError::InvalidArgs, problem));
            return;
        }
        later([service = m_service, name, parameter] {
            if (service->onAction)
                service->onAction(name, parameter);
        });
    }

private:
    ApplicationService *m_service;
};

// The command line's door: `dodazev list|open|add|remove|tag` asks the running
// program, the one writer of the library, through it.
class CommandLineAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.morvane.Dodazev.CommandLine")

public:
    explicit CommandLineAdaptor(ApplicationService *service)
        : QDBusAbstractAdaptor(service)
        , m_service(service)
    {}

public Q_SLOTS:
    // Answered once served: (status, standard output, standard error).
    void Run(const QStringList &arguments, const QString &folder, const QDBusMessage &message)
    {
        // The answer is sent by `reply`, which may be called long after this slot has returned. It
        // keeps its own copy of the message, which says whom to answer.
        message.setDelayedReply(true);
        ApplicationService::CommandReply reply = [message](const LibraryCommand::Result &result) {
            // runInRunning reads these three by position, so their order and number must stay the
            // same on both sides.
            QDBusConnection::sessionBus().send(
                message.createReply({result.status, result.out, result.err}));
        };
        // Answered at once, as the caller would otherwise wait for a reply until its time runs
        // out.
        if (!m_service->onCommand) {
            reply({.status = LibraryCommand::LibraryFailed,
                   .err = QStringLiteral("dodazev: this program takes no commands\n")});
            return;
        }
        const bool taken = m_service->enqueue([service = m_service, arguments, folder, reply] {
            service->onCommand(arguments, folder, reply);
        });
        // The request was not queued, so nothing else would answer this caller.
        if (!taken)
            reply({.status = LibraryCommand::LibraryFailed,
                   .err = QStringLiteral("dodazev: Dodazev is busy with %1 requests; try again\n")
                              .arg(ApplicationService::maximumWaitingRequests)});
    }

private:
    ApplicationService *m_service;
};

} // namespace

ApplicationService::ApplicationService(QObject *parent)
    : QObject(parent)
{
    // Both are owned by this object as children, and exist before registerOnSessionBus exports the
    // adaptors.
    new FreedesktopApplicationAdaptor(this);
    new CommandLineAdaptor(this);
}

// Puts a request at the back of the queue; false when the queue is full and the request is
// dropped. The request being served has left the queue and does not count.
bool ApplicationService::enqueue(std::function<void()> request)
{
    if (qsizetype(m_requests.size()) >= maximumWaitingRequests) {
        // Warns once for a whole run of dropped requests; serveNext clears the flag when the queue
        // is empty again.
        if (!m_toldOverflow) {
            m_toldOverflow = true;
            qWarning("Dodazev: too many requests on the session bus; dropping those beyond %lld "
                     "until the waiting ones are served",
                     static_cast<long long>(maximumWaitingRequests));
        }
        return false;
    }
    m_requests.push_back(std::move(request));
    scheduleNext();
    return true;
}

// Keeps at most one call of serveNext posted. While a request is being served nothing is posted,
// since serveNext comes back here when it is done. The queued connection lets the bus call that
// added the request return before its handler starts.
void ApplicationService::scheduleNext()
{
    if (m_scheduled || m_serving || m_requests.empty())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &ApplicationService::serveNext, Qt::QueuedConnection);
}

void ApplicationService::serveNext()
{
    m_scheduled = false;
    if (m_serving || m_requests.empty())
        return;
    // Taken off the queue before it runs: the request may run a nested event loop in which more
    // are added. Those wait, because m_serving is set.
    std::function<void()> request = std::move(m_requests.front());
    m_requests.pop_front();
    m_serving = true;
    request();
    m_serving = false;
    if (m_requests.empty())
        m_toldOverflow = false;
    // Posts the next one instead of looping here, so that other events are handled between two
    // requests.
    scheduleNext();
}

ApplicationService::~ApplicationService()
{
    leaveSessionBus();
}

void ApplicationService::leaveSessionBus()
{
    // Makes a repeated call do nothing, as when the destructor follows an explicit one, and leaves
    // the bus alone when this process did not get the name.
    if (!std::exchange(m_registered, false))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(objectPath());
    bus.unregisterService(serviceName());
}

bool ApplicationService::isRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(serviceName());
}

ApplicationService::Registration ApplicationService::registerOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Registration::NoBus;
    // The object goes on the bus before the name, so that a caller who sees the name finds
    // something to call. When the name is taken, the object is withdrawn again.
    if (!bus.registerObject(objectPath(), this, QDBusConnection::ExportAdaptors))
        return Registration::NoBus;
    if (!bus.registerService(serviceName())) {
        bus.unregisterObject(objectPath());
        return Registration::NameTaken;
    }
    m_registered = true;
    return Registration::Registered;
}

namespace {

// Calls a method of org.freedesktop.Application on the process that owns the
// name: empty when it answered, otherwise what went wrong.
QString callRunning(const QString &method, const QVariantList &arguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QStringLiteral("there is no session bus");
    QDBusMessage message = QDBusMessage::createMethodCall(
        ApplicationService::serviceName(), ApplicationService::objectPath(),
        QStringLiteral("org.freedesktop.Application"), method);
    message.setArguments(arguments);
    // Blocks this thread for up to 5 seconds. The slots called here answer before their handlers
    // run, so the time a user spends in a dialog opened by one is not part of it.
    const QDBusMessage reply = bus.call(message, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return QString();
    // An error without a text gives its name, since an empty string would read as success.
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

} // namespace

bool ApplicationService::forward(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return callRunning(QStringLiteral("Activate"), {QVariantMap()}).isEmpty();
    QStringList uris;
    // The encoded form passes the strict parsing in Open: a space in a file name travels as "%20".
    for (const QUrl &url : urls)
        uris << QString::fromUtf8(url.toEncoded());
    return callRunning(QStringLiteral("Open"), {uris, QVariantMap()}).isEmpty();
}

QString ApplicationService::forwardAction(const QString &action, const QVariantList &parameter)
{
    return callRunning(QStringLiteral("ActivateAction"), {action, parameter, QVariantMap()});
}

// None tells the caller that no running program served the command. Other trouble becomes a failed
// result instead, because a program that is running may still carry the command out.
std::optional<LibraryCommand::Result> ApplicationService::runInRunning(const QStringList &arguments,
                                                                       const QString &folder)
{
    if (!isRunning())
        return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(
        serviceName(), objectPath(), QStringLiteral("com.morvane.Dodazev.CommandLine"),
        QStringLiteral("Run"));
    message.setArguments({arguments, folder});
    // Never started for this: without a running program the caller works alone.
    message.setAutoStartService(false);
    // Run answers after the command has been served, so this wait covers the requests queued
    // before it as well.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 25000);
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 3)
        return LibraryCommand::Result{.status = reply.arguments().at(0).toInt(),
                                      .out = reply.arguments().at(1).toString(),
                                      .err = reply.arguments().at(2).toString()};
    // Gone between the question and the call, or ended before serving it.
    if (reply.errorName() == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
        reply.errorName() == u"org.freedesktop.DBus.Error.NameHasNoOwner" ||
        (reply.errorName() == u"org.freedesktop.DBus.Error.NoReply" && !isRunning()))
        return std::nullopt;
    // A NoReply that gets here means the name still has an owner, so the wait ran out while the
    // program lived.
    QString problem;
    if (reply.errorName() == u"org.freedesktop.DBus.Error.UnknownInterface" ||
        reply.errorName() == u"org.freedesktop.DBus.Error.UnknownMethod")
        problem = QStringLiteral("the Dodazev running is older than this command; quit it and "
                                 "start it again");
    else if (reply.errorName() == u"org.freedesktop.DBus.Error.NoReply")
        problem = QStringLiteral("Dodazev did not answer in time; a window of it may be waiting "
                                 "for an answer");
    else
        problem =
            QStringLiteral("Dodazev is running but did not answer: %1")
                .arg(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
    return LibraryCommand::Result{.status = LibraryCommand::LibraryFailed,
                                  .err = QStringLiteral("dodazev: ") + problem + u'\n'};
}

// Empty arguments and those that start with "-" are left out, so a file named "-x" has to be given
// as "./-x".
QList<QUrl> ApplicationService::urlsFromArguments(const QStringList &arguments)
{
    QList<QUrl> urls;
    for (const QString &argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(u'-'))
            continue;
        // An existing file wins over a link: "ab:cd" parses with the scheme "ab", yet is taken as
        // a path when a file of that name exists. Paths are made absolute here, against this
        // process's working folder, which the program receiving them need not share.
        const QUrl url(argument, QUrl::StrictMode);
        // "C:" style schemes do not occur here; a scheme of two or more letters
        // with something after it is a link, anything else a path.
        if (url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(argument))
            urls << url;
        else
            urls << QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
    }
    return urls;
}

#include "applicationservice.moc"
