/*
 * Stores the recording flag before posting it, so listeners already read the new value.
 */
#include "core/shortcuts/shortcutrecordingstate.h"

ShortcutRecordingState &ShortcutRecordingState::instance()
{
    static ShortcutRecordingState state;
    return state;
}

void ShortcutRecordingState::setActive(bool active)
{
    instance().m_active = active;
    post(QVariant(active));
}
