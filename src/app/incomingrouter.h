#pragma once

#include "core/model/vantlecandidate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class Companions;
class DestinationParser;
class Dialogs;
class LibraryStore;
class QWidget;

// Where every incoming destination goes (files opened on the program, the
// clipboard, drops on the shelf, the captured browser tab): straight into the
// store, or into the add editor.
class IncomingRouter : public QObject {
    Q_OBJECT

public:
    IncomingRouter(LibraryStore &store, Dialogs &dialogs, const DestinationParser &parser,
                   Companions &companions, QObject *parent = nullptr);

    void setCompanions(Companions &companions) { m_companions = &companions; }
    // The clipboard is seen only with the keyboard (see paste()).
    void setClipboardFollowsKeyboard(bool follows) { m_clipboardFollowsKeyboard = follows; }
    // The window the add editor opens over (the shelf, once there is one).
    void setEditorParent(QWidget *window);

    // Quick (Alt held) adds at once unless a candidate is already in the
    // library; otherwise up to ten open the editor and more ask first.
    void handle(const QList<VantleCandidate> &candidates, bool quick);
    void openURLs(const QList<QUrl> &urls, bool quick);
    // The clipboard's candidates; a beep when it holds none. Where the
    // clipboard is shown only to the program with the keyboard (Wayland),
    // asked while another program has it, it is read once one of this
    // program's windows has the keyboard (see keyboardNeeded), or never, with
    // a beep, when none gets it in a few seconds.
    void paste();
    // Reads the front browser tab away from the windows' thread; its address
    // goes to the add editor, a failure to an alert.
    void captureBrowserTab();
    void beginAdd(const QList<VantleCandidate> &candidates);

Q_SIGNALS:
    // A paste waits for one of this program's windows to have the keyboard.
    void keyboardNeeded();

private:
    void pasteNow();
    void stopWaiting();
    void addAll(const QList<VantleCandidate> &candidates);

    LibraryStore &m_store;
    Dialogs &m_dialogs;
    const DestinationParser &m_parser;
    Companions *m_companions;
    QPointer<QWidget> m_editorParent;
    bool m_clipboardFollowsKeyboard = false;
    // The paste waiting for the keyboard, while it waits: the context of its
    // two endings, gone with the first.
    QObject *m_waitingPaste = nullptr;
};
