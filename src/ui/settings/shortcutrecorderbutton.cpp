#include "ui/settings/shortcutrecorderbutton.h"

#include "core/ports/dialogs.h"
#include "core/shortcuts/shortcutrecordingstate.h"
#include "platform/linux/macoskeymap.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 escapeKeyCode = 53;
const QString idleTitle = u"+"_s;

quint64 modifierFlags(Qt::KeyboardModifiers modifiers)
{
    // Ctrl is Command, Super is Control, Alt is Option.
    quint64 flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= EventModifierFlag::Command;
    if (modifiers & Qt::MetaModifier)
        flags |= EventModifierFlag::Control;
    if (modifiers & Qt::AltModifier)
        flags |= EventModifierFlag::Option;
    if (modifiers & Qt::ShiftModifier)
        flags |= EventModifierFlag::Shift;
    return flags;
}

} // namespace

ShortcutRecorderButton::ShortcutRecorderButton(Dialogs &dialogs, QWidget *parent)
    : QPushButton(idleTitle, parent)
    , m_dialogs(dialogs)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &ShortcutRecorderButton::beginRecording);
}

ShortcutRecorderButton::~ShortcutRecorderButton()
{
    if (m_recording)
        ShortcutRecordingState::setActive(false);
}

void ShortcutRecorderButton::beginRecording()
{
    m_recording = true;
    ShortcutRecordingState::setActive(true);
    setText(u"Press shortcut… (Esc cancels)"_s);
    setFocus(Qt::OtherFocusReason);
}

void ShortcutRecorderButton::stopRecording()
{
    if (!m_recording)
        return;
    m_recording = false;
    ShortcutRecordingState::setActive(false);
    setText(idleTitle);
}

bool ShortcutRecorderButton::event(QEvent *event)
{
    // While recording, a combination the menus or the window would take is
    // a key press for the recorder.
    if (m_recording && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QPushButton::event(event);
}

void ShortcutRecorderButton::keyPressEvent(QKeyEvent *event)
{
    if (!m_recording) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    const std::optional<MacOSKeyMap::MacKey> key =
        MacOSKeyMap::fromQtKey(event->key(), event->modifiers() & Qt::KeypadModifier);
    if (!key)
        return; // a modifier on its own, or a key no record can name
    if (key->keyCode == escapeKeyCode) {
        stopRecording();
        return;
    }
    const Result<KeyboardShortcut> shortcut = KeyboardShortcut::fromKeyPress(
        KeyPress{key->keyCode, modifierFlags(event->modifiers()), key->characters});
    if (!shortcut) {
        m_dialogs.beep();
        setText(shortcut.error());
        return;
    }
    if (recorded && recorded(*shortcut))
        stopRecording();
}

void ShortcutRecorderButton::focusOutEvent(QFocusEvent *event)
{
    // An alert over the window or another window in front leaves the button
    // recording; a click elsewhere in the window ends it.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        stopRecording();
    QPushButton::focusOutEvent(event);
}

void ShortcutRecorderButton::hideEvent(QHideEvent *event)
{
    stopRecording();
    QPushButton::hideEvent(event);
}
