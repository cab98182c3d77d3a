/*
 * Gathers candidates from the clipboard, opened URLs and a captured browser tab, and lets handle()
 * choose between adding them straight to the store and opening the editor. A paste that has to
 * wait for the keyboard keeps its state in m_waitingPaste, and stopWaiting() clears it before
 * anything else happens. Added items are announced through the companions, which also open the
 * editor.
 */
#include "app/incomingrouter.h"

#include "app/companions.h"
#include "core/destinations/destinationparser.h"
#include "core/ports/dialogs.h"
#include "core/store/librarystore.h"
#include "platform/mimedatapasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

IncomingRouter::IncomingRouter(LibraryStore &store, Dialogs &dialogs,
                               const DestinationParser &parser, Companions &companions,
                               QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_parser(parser)
    , m_companions(&companions)
{}

void IncomingRouter::setEditorParent(QWidget *window)
{
    m_editorParent = window;
}

void IncomingRouter::paste()
{
    // Without the flag, or with any window of this program focused, the clipboard is read at once.
    if (!m_clipboardFollowsKeyboard || QGuiApplication::focusWindow()) {
        pasteNow();
        return;
    }
    // A second paste during the wait joins the first: it starts no new timer and leads to no
    // second read.
    if (m_waitingPaste)
        return;
    // Wayland sends the selection right before the keyboard: once a window of
    // ours has it, the clipboard is there to read. Whichever comes first, the
    // keyboard or the end of the wait, ends the other: a dialog the paste
    // opens sees neither again.
    m_waitingPaste = new QObject(this);
    // The signal also comes with a null window when focus leaves the program, and the wait then
    // goes on.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, m_waitingPaste, [this](QWindow *window) {
        if (!window)
            return;
        stopWaiting();
        pasteNow();
    });
    QTimer::singleShot(std::chrono::seconds(5), m_waitingPaste, [this] {
        stopWaiting();
        m_dialogs.beep();
    });
    // Emitted last, so that a focus change brought about by a connected slot already finds both
    // endings in place.
    Q_EMIT keyboardNeeded();
}

void IncomingRouter::stopWaiting()
{
    // Deleting the context object drops the focus connection and the timer together. With no wait
    // going on, this deletes null and does nothing.
    delete std::exchange(m_waitingPaste, nullptr);
}

void IncomingRouter::pasteNow()
{
    const MimeDataPasteboard pasteboard(QGuiApplication::clipboard()->mimeData());
    const QList<VantleCandidate> candidates = m_parser.candidates(pasteboard);
    if (candidates.isEmpty()) {
        m_dialogs.beep();
        return;
    }
    handle(candidates, false);
}

void IncomingRouter::openURLs(const QList<QUrl> &urls, bool quick)
{
    QList<VantleCandidate> candidates;
    for (const QUrl &url : urls) {
        // URLs the parser gives no candidate for are left out silently. If none remains, handle()
        // opens an empty editor, quick or not.
        if (std::optional<VantleCandidate> candidate = m_parser.candidate(url))
            candidates << *candidate;
    }
    handle(candidates, quick);
}

void IncomingRouter::addAll(const QList<VantleCandidate> &candidates)
{
    const QList<Vantle> added = m_store.add(candidates, {}, QString(), std::nullopt, false);
    // Announces what the store returned, not the candidates it was given.
    m_companions->notifyAdded(added);
}

void IncomingRouter::handle(const QList<VantleCandidate> &candidates, bool quick)
{
    if (!quick) {
        // Ten candidates open the editor directly, eleven bring up the question.
        if (candidates.size() <= 10) {
            beginAdd(candidates);
            return;
        }
        const int answer = m_dialogs.ask(
            u"Add " + QString::number(candidates.size()) + u" Vantles?",
            QStringLiteral("Create everything immediately with detected names and icons, or open "
                           "one batch editor to apply shared tags and notes."),
            {QStringLiteral("Batch Editor"), QStringLiteral("Auto-create All"),
             QStringLiteral("Cancel")});
        // The answer is the button's position in the list above: 0 edits, 1 adds everything, and
        // other values, Cancel's 2 among them, leave the library as it is.
        if (answer == 0)
            beginAdd(candidates);
        else if (answer == 1)
            addAll(candidates);
        return;
    }
    if (candidates.isEmpty()) {
        beginAdd({});
        return;
    }
    // One duplicate sends the whole list to the editor: of three candidates with one already
    // known, none is added directly.
    if (m_store.anyDuplicate(candidates))
        beginAdd(candidates);
    else
        addAll(candidates);
}

void IncomingRouter::beginAdd(const QList<VantleCandidate> &candidates)
{
    // The QPointer turns null once its window is destroyed, so the editor is then given no window.
    m_companions->beginAdd(candidates, m_editorParent);
}

void IncomingRouter::captureBrowserTab()
{
    m_companions->captureBrowserTab(
        [router = QPointer<IncomingRouter>(this)](const Result<VantleCandidate> &captured) {
            // The capture may end after this router is gone, and its result is then dropped.
            if (!router)
                return;
            if (captured)
                router->handle({*captured}, false);
            else
                router->m_dialogs.showError(QStringLiteral("Couldn’t capture this browser tab"),
                                            captured.error());
        });
}
