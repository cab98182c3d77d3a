#include "app/consoledialogs.h"

int ConsoleDialogs::ask(const QString &message, const QString &informativeText,
                        const QStringList &buttons)
{
    write(message, informativeText);
    const qsizetype cancel = buttons.indexOf(QStringLiteral("Cancel"));
    return int(cancel >= 0 ? cancel : buttons.size() - 1);
}

void ConsoleDialogs::showError(const QString &message, const QString &description)
{
    ++m_errors;
    write(message, description);
}

void ConsoleDialogs::inform(const QString &message, const QString &informativeText)
{
    write(message, informativeText);
}

void ConsoleDialogs::write(const QString &message, const QString &description)
{
    QString text = QStringLiteral("dodazev: ") + message;
    if (!description.isEmpty())
        text += QStringLiteral(": ") + description;
    std::fputs(text.toLocal8Bit().append('\n').constData(), m_err);
}
