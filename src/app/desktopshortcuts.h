#pragma once

#include "platform/linux/hotkeysystems.h"

#include <QObject>
#include <QString>

#include <memory>

class AppDelegate;
class Dialogs;
class SwaySnippetWriter;

// Tells the settings window how this desktop binds the shortcuts: held by
// the program (X11, KDE), held only over X windows (an X11 program in a
// Wayland session), or bound by the desktop's own configuration, for which
// it offers the lines and, on sway, writes them.
class DesktopShortcuts : public QObject {
    Q_OBJECT

public:
    DesktopShortcuts(AppDelegate &delegate, Dialogs &dialogs, HotKeyReach reach, bool kde,
                     QString executable, QObject *parent = nullptr);
    ~DesktopShortcuts() override;

    // The sway lines for the shortcuts as they are now.
    QString swayLines() const;

private:
    void writeSwayLines();

    AppDelegate &m_delegate;
    Dialogs &m_dialogs;
    QString m_executable;
    std::unique_ptr<SwaySnippetWriter> m_writer;
};
