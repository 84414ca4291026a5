/*
 * Stores each new value before signalling it and stays silent when nothing changed, so listeners
 * may write the same value back.
 */
#include "StudioState.h"

void StudioState::setSection(StudioSection section)
{
    if (section == m_section)
        return;
    m_section = section;
    Q_EMIT sectionChanged(section);
}

void StudioState::setSelectedWidget(const std::optional<QUuid>& id)
{
    if (id == m_selectedWidget)
        return;
    m_selectedWidget = id;
    Q_EMIT selectedWidgetChanged();
}
