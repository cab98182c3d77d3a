#pragma once

#include "core/shortcuts/keyboardshortcut.h"

#include <QPushButton>

#include <functional>

class Dialogs;

// The "+" button that records one key combination. While it records, the
// global hot keys are suspended, so that pressing one of Dodazev's own
// combinations reaches the button instead of firing.
class ShortcutRecorderButton : public QPushButton {
    Q_OBJECT

public:
    explicit ShortcutRecorderButton(Dialogs &dialogs, QWidget *parent = nullptr);
    ~ShortcutRecorderButton() override;

    // Receives each recorded combination; answers whether it was taken.
    std::function<bool(const KeyboardShortcut &)> recorded;

    bool isRecording() const { return m_recording; }
    void beginRecording();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void stopRecording();

    Dialogs &m_dialogs;
    bool m_recording = false;
};
