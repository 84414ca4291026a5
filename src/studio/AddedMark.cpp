/*
 * Holds the id of the preset last added and emits changed only when that id is replaced or
 * forgotten.
 */
#include "AddedMark.h"

#include <QTimer>

void AddedMark::mark(const QString& presetId)
{
    const bool same = m_presetId == presetId;
    m_presetId = presetId;
    QTimer::singleShot(durationMs, this, [this, presetId] { expire(presetId); });
    if (!same)
        Q_EMIT changed();
}

void AddedMark::expire(const QString& presetId)
{
    if (m_presetId != presetId)
        return;
    m_presetId.reset();
    Q_EMIT changed();
}
