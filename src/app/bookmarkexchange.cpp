/*
 * Opens the window that imports bookmarks and writes Vantles out as a bookmark file. An import
 * request is checked first, then either refused with a reason or given a new window, filled
 * according to the source named. An export asks for a path, posts the writing to a serial queue
 * and reports the result back on this object's thread.
 */
#include "app/bookmarkexchange.h"

#include "core/bookmarks/netscapebookmarkwriter.h"
#include "core/ports/dialogs.h"
#include "core/store/librarystore.h"
#include "core/support/atomicfile.h"
#include "core/support/serialqueue.h"
#include "ui/import/bookmarkimportwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

bool isFirefox(const BookmarkSource &source)
{
    return source.format == BookmarkSource::Format::FirefoxPlaces;
}

bool isChromium(const BookmarkSource &source)
{
    return source.format == BookmarkSource::Format::ChromiumJson;
}

} // namespace

BookmarkExchange::BookmarkExchange(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_queue(std::make_unique<SerialQueue>(u"bookmark export"_s))
{}

BookmarkExchange::~BookmarkExchange()
{
    delete m_window;
    // Posted jobs hold this object as the target of their answer, so the queue goes while the
    // object is still whole.
    m_queue.reset();
}

BookmarkImportWindow *BookmarkExchange::importWindow() const
{
    return m_window;
}

std::optional<QString> BookmarkExchange::fileProblem(const QString &what)
{
    if (!QDir::isAbsolutePath(what))
        return std::nullopt;
    const QFileInfo info(what);
    // Asked before isFile, which is false for a folder too and would lead to the wrong message.
    if (info.isDir())
        return u"“%1” is a folder; import takes a bookmark file."_s.arg(what);
    if (!info.isFile())
        return u"There is no file “%1”."_s.arg(what);
    return std::nullopt;
}

bool BookmarkExchange::isImportSource(const QString &what)
{
    // The words must match exactly: “Firefox” is refused, and so is a relative path such as
    // “bookmarks.html”.
    return what.isEmpty() || what == u"firefox" || what == u"chromium" ||
           QDir::isAbsolutePath(what);
}

std::optional<QString> BookmarkExchange::showImport(const QString &what, QWidget *parent)
{
    if (!isImportSource(what))
        return u"Import takes “firefox”, “chromium” or the absolute path of a bookmark file."_s;
    if (const std::optional<QString> problem = fileProblem(what))
        return problem;
    // One import at a time: one under way finishes first; a window that
    // only lists its sources starts over for the new request.
    if (m_window && m_window->isImporting()) {
        m_window->raise();
        m_window->activateWindow();
        return u"An import is under way; it finishes first."_s;
    }
    if (m_window)
        m_window->close();
    m_window = new BookmarkImportWindow(m_services.store, m_services.preferences,
                                        m_services.browsers, m_services.dialogs, parent);
    // Keeps it a window of its own even with a parent, instead of a widget drawn inside it.
    // Changing the flag hides a widget, so this comes before show.
    m_window->setWindowFlag(Qt::Window);
    if (QDir::isAbsolutePath(what))
        m_window->addFile(what);
    else if (what == u"firefox")
        m_window->findBrowsers(isFirefox);
    else if (what == u"chromium")
        m_window->findBrowsers(isChromium);
    else
        m_window->findBrowsers();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return std::nullopt;
}

void BookmarkExchange::exportLibrary()
{
    exportVantles(m_services.store.items());
}

void BookmarkExchange::exportVantles(const QList<Vantle> &vantles)
{
    const std::optional<QString> path =
        m_services.dialogs.chooseBookmarkExport(QDir::home().filePath(u"dodazev-bookmarks.html"_s));
    if (!path)
        return;
    // Counted now so that the answer carries a number, not the list: 1 gives the singular
    // sentence, 0 and 2 the plural.
    const qsizetype count = vantles.size();
    exportTo(*path, vantles, [this, path = *path, count](const std::optional<QString> &error) {
        if (error)
            m_services.dialogs.showError(u"The bookmarks could not be exported"_s, *error);
        else
            m_services.dialogs.inform(
                u"Bookmarks exported"_s,
                (count == 1 ? u"1 Vantle is in “%1”."_s.arg(path)
                            : u"%1 Vantles are in “%2”."_s.arg(QLocale().toString(count), path)) +
                    u" Any browser can import the file."_s);
    });
}

void BookmarkExchange::exportTo(const QString &path, const QList<Vantle> &vantles,
                                std::function<void(std::optional<QString>)> done)
{
    // The job may run after the caller has returned, so it takes copies of the path and the list.
    m_queue->post([this, path, vantles, done = std::move(done)] {
        std::optional<QString> error =
            AtomicFile::write(path, NetscapeBookmarkWriter::write(vantles));
        // Runs the answer in this object's thread, whichever one the job used, so that done may
        // open dialogs. An empty done is allowed.
        QMetaObject::invokeMethod(this, [done, error] {
            if (done)
                done(error);
        });
    });
}
