#pragma once

#include "core/model/vantlekind.h"
#include "core/shortcuts/keyboardshortcut.h"

#include <QWidget>

#include <functional>
#include <optional>

class Dialogs;
class QLabel;
class QToolButton;
class ShortcutRecorderButton;

// One shortcut of the Shortcuts tab: its name, then either its combination
// with a "×" that removes it, or the "+" that records one.
class ShortcutTagRow : public QWidget {
    Q_OBJECT

public:
    using Read = std::function<KeyboardShortcut()>;
    using Write = std::function<void(const KeyboardShortcut &)>;

    // A Vantle's row shows its kind before the name.
    ShortcutTagRow(const QString &name, std::optional<VantleKind> kind, Read read, Write write,
                   Dialogs &dialogs, QWidget *parent = nullptr);

    // Decides whether a recorded combination may be used (after telling the
    // user why not); none takes everything.
    std::function<bool(const KeyboardShortcut &)> accepts;

    void refresh();
    // Removes the shortcut.
    void clear();

    QLabel *label() const { return m_label; }
    QWidget *shortcutTag() const { return m_shortcutTag; }
    QToolButton *removeButton() const { return m_remove; }
    ShortcutRecorderButton *recorder() const { return m_recorder; }

    // The style of a combination's text, shared with the fixed help row.
    static QLabel *combinationLabel(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void styleTag();

    Read m_read;
    Write m_write;
    Dialogs &m_dialogs;
    QWidget *m_shortcutTag;
    QLabel *m_label;
    QToolButton *m_remove;
    ShortcutRecorderButton *m_recorder;
};
