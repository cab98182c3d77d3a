/*
 * Puts up message boxes and file dialogs over the active window and turns a cancelled panel into
 * an empty answer. Calls that wait for an answer run a nested event loop, in which other code may
 * report errors; whileUp() counts them in m_openAlerts, and showError() only queues while that
 * count is above zero. Once it is back at zero the queue is shown, oldest first. inform() stands
 * apart: it returns at once and is not counted.
 */
#include "ui/dialogs/widgetdialogs.h"

#include "ui/support/plaintext.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Null when none of the program's windows is active; the dialog then has no parent.
QWidget *parentWindow()
{
    return QApplication::activeWindow();
}

// The static QFileDialog functions report a cancel as an empty path.
std::optional<QString> chosen(const QString &path)
{
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace

// The return type is deduced, so this body must stand above its first use. With alerts nested two
// deep, the inner one takes the count from 2 to 1 and the waiting errors stay queued; they show
// once the outer one has ended too.
template <typename Show> auto WidgetDialogs::whileUp(Show show)
{
    ++m_openAlerts;
    const auto answer = show();
    --m_openAlerts;
    showWaitingErrorsLater();
    return answer;
}

std::optional<QString> WidgetDialogs::chooseExistingFile(const QString &title,
                                                         const QString &prompt,
                                                         const QString &message)
{
    QFileDialog dialog(parentWindow(), title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("JSON (*.json)"));
    dialog.setLabelText(QFileDialog::Accept, prompt);
    dialog.setToolTip(message);
    const int result = whileUp([&] { return dialog.exec(); });
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> WidgetDialogs::chooseSaveFile(const QString &title,
                                                     const QString &proposedName)
{
    return chosen(whileUp([&] {
        return QFileDialog::getSaveFileName(parentWindow(), title, proposedName,
                                            QStringLiteral("JSON (*.json)"));
    }));
}

std::optional<QString> WidgetDialogs::chooseBookmarkFile()
{
    return chosen(whileUp([&] {
        return QFileDialog::getOpenFileName(
            parentWindow(), QStringLiteral("Choose a Bookmark File"), QString(),
            QStringLiteral("Bookmark files (*.html *.htm Bookmarks places.sqlite);;All files (*)"));
    }));
}

std::optional<QString> WidgetDialogs::chooseBookmarkExport(const QString &proposedPath)
{
    return chosen(whileUp([&] {
        return QFileDialog::getSaveFileName(parentWindow(), QStringLiteral("Export Bookmarks"),
                                            proposedPath,
                                            QStringLiteral("Bookmark files (*.html)"));
    }));
}

int WidgetDialogs::ask(const QString &message, const QString &informativeText,
                       const QStringList &buttons)
{
    QMessageBox box(parentWindow());
    box.setWindowTitle(QStringLiteral("Dodazev"));
    box.setText(message);
    box.setInformativeText(informativeText);
    QList<QAbstractButton *> added;
    // Iterating by reference lets the address comparison find the last entry, even when two
    // buttons share a title.
    for (const QString &title : buttons) {
        // The last of several buttons cancels; the first is the default.
        const bool cancels = buttons.size() > 1 && &title == &buttons.constLast();
        // For "Delete" and "Cancel" the second gets the reject role, which also makes it the
        // answer to Escape. A lone button accepts.
        added << box.addButton(title, cancels ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    if (!added.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(added.constFirst()));
    PlainText::apply(box);
    whileUp([&] { return box.exec(); });
    // When the box closes without one of our buttons, the last one counts as pressed: index 2 of
    // three. With an empty list the result is -1.
    const qsizetype index = added.indexOf(box.clickedButton());
    return index < 0 ? int(buttons.size()) - 1 : int(index);
}

void WidgetDialogs::showError(const QString &message, const QString &description)
{
    // Queued first in either case: with nothing up it is shown at once and this call waits for the
    // answer, otherwise it stays in the list.
    m_waitingErrors.append({message, description});
    showWaitingErrors();
}

void WidgetDialogs::inform(const QString &message, const QString &informativeText)
{
    // On the heap, because show() returns while the box is still up; closing it deletes it.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Dodazev"), message,
                                QMessageBox::Ok, parentWindow());
    box->setInformativeText(informativeText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    PlainText::apply(*box);
    box->show();
}

void WidgetDialogs::showWaitingErrorsLater()
{
    // With m_context as the receiver, the call is dropped if this object goes first. The count is
    // tested when the call runs, as another alert may have come up by then.
    if (!m_waitingErrors.isEmpty())
        QMetaObject::invokeMethod(
            &m_context, [this] { showWaitingErrors(); }, Qt::QueuedConnection);
}

void WidgetDialogs::showWaitingErrors()
{
    // Both conditions are tested anew each time round, since errors can arrive while exec() runs;
    // this same loop then shows them.
    while (m_openAlerts == 0 && !m_waitingErrors.isEmpty()) {
        // Taken out before exec(), so that nothing run from its event loop can show the same error
        // twice.
        const auto [message, description] = m_waitingErrors.takeFirst();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Dodazev"), message, QMessageBox::Ok,
                        parentWindow());
        box.setInformativeText(description);
        PlainText::apply(box);
        // Counted by hand rather than through whileUp(), since this loop itself goes on to the
        // next error.
        ++m_openAlerts;
        box.exec();
        --m_openAlerts;
    }
}

std::optional<QString> WidgetDialogs::chooseLocation(bool folders, const QString &startIn)
{
    QFileDialog dialog(parentWindow(),
                       folders ? QStringLiteral("Locate Folder") : QStringLiteral("Locate File"),
                       startIn);
    dialog.setObjectName(QStringLiteral("locateDialog"));
    dialog.setFileMode(folders ? QFileDialog::Directory : QFileDialog::ExistingFile);
    // ShowDirsOnly takes effect only in Directory mode, which was set just above.
    if (folders)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // The shelf stays above other windows: so does the panel it asked for.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    const int result = whileUp([&] { return dialog.exec(); });
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// A cancelled panel gives an empty list.
QStringList WidgetDialogs::chooseDestinations()
{
    return whileUp([&] {
        return QFileDialog::getOpenFileNames(parentWindow(),
                                             QStringLiteral("Choose File or Folder…"));
    });
}

std::optional<QString> WidgetDialogs::chooseApplication()
{
    return chosen(whileUp([&] {
        return QFileDialog::getOpenFileName(parentWindow(), QStringLiteral("Choose App…"),
                                            QStringLiteral("/usr/share/applications"),
                                            QStringLiteral("Applications (*.desktop)"));
    }));
}

void WidgetDialogs::beep()
{
    QApplication::beep();
}
