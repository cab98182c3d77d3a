/*
 * Turns alerts into text lines that pile up until the caller takes them, and answers questions
 * without waiting.
 */
#include "app/consoledialogs.h"

#include "core/commands/librarycommand.h"

int ConsoleDialogs::ask(const QString &message, const QString &informativeText,
                        const QStringList &buttons)
{
    write(message, informativeText);
    // The answer is a button's index: “Replace, Cancel” gives 1. Without a “Cancel” the last
    // button is taken, and an empty list gives -1.
    const qsizetype cancel = buttons.indexOf(QStringLiteral("Cancel"));
    return int(cancel >= 0 ? cancel : buttons.size() - 1);
}

void ConsoleDialogs::showError(const QString &message, const QString &description)
{
    write(message, description);
}

void ConsoleDialogs::inform(const QString &message, const QString &informativeText)
{
    write(message, informativeText);
}

void ConsoleDialogs::write(const QString &message, const QString &description)
{
    // Names from the library reach a terminal: no escape sequence of theirs does.
    QString text = QStringLiteral("dodazev: ") + LibraryCommand::field(message);
    if (!description.isEmpty())
        text += QStringLiteral(": ") + LibraryCommand::field(description);
    m_said += text + u'\n';
}
