#pragma once

#include <QObject>
#include <QString>

#include <memory>

class SerialQueue;

// Puts the program's sway lines where the user's configuration reads them
// and has sway read its configuration again, away from the windows' thread.
// The snippet is the program's own file: one that is not a regular file this
// user may write is left alone and the write refused.
class SwaySnippetWriter : public QObject {
    Q_OBJECT

public:
    explicit SwaySnippetWriter(QObject *parent = nullptr);
    ~SwaySnippetWriter() override;

    void write(const QString &path, const QString &text);
    // The same, only when the file is there already and holds other lines:
    // the snippet follows the shortcuts once the user has written it.
    void rewriteIfPresent(const QString &path, const QString &text);

Q_SIGNALS:
    // `problem` is empty when the lines are in place; `reloaded` tells
    // whether sway took them at once.
    void written(const QString &path, const QString &problem, bool reloaded);

private:
    void post(const QString &path, const QString &text, bool onlyIfPresent);

    // Answers from the worker die with this object; the queue ends first.
    QObject m_context;
    std::unique_ptr<SerialQueue> m_queue;
};
