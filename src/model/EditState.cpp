/*
 * Each setter stores the value before signalling, and signals even when unchanged.
 */
#include "EditState.h"

void EditState::setEditing(bool editing)
{
    m_isEditing = editing;
    Q_EMIT isEditingChanged(editing);
}

void EditState::setAllHidden(bool hidden)
{
    m_allHidden = hidden;
    Q_EMIT allHiddenChanged(hidden);
}
