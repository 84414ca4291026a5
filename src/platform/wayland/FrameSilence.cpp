#include "FrameSilence.h"

FrameSilence::FrameSilence(int limitMs, QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(limitMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { setSilent(true); });
}

void FrameSilence::asked()
{
    // Counted from the first frame still unanswered: later ones wait behind it.
    if (!m_timer.isActive() && !m_silent)
        m_timer.start();
}

void FrameSilence::answered()
{
    m_timer.stop();
    setSilent(false);
}

void FrameSilence::setSilent(bool silent)
{
    if (silent == m_silent)
        return;
    m_silent = silent;
    Q_EMIT silentChanged(silent);
}
