/*
 * A press counts as a repeat if its key is still down, or if its last release carries the same
 * time stamp.
 */
#include "KeyRepeatFilter.h"

bool KeyRepeatFilter::press(quint8 keycode, quint32 time)
{
    Key& key = m_keys[keycode];
    const bool repeat = key.down || (key.released && key.releasedAt == time);
    key.down = true;
    key.released = false;
    return !repeat;
}

void KeyRepeatFilter::release(quint8 keycode, quint32 time)
{
    Key& key = m_keys[keycode];
    key.down = false;
    key.released = true;
    key.releasedAt = time;
}
