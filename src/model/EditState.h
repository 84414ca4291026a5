/*
 * Holds two independent flags, both off at the start, and announces each through its own signal,
 * so listeners need not poll.
 */
#pragma once

#include <QObject>

/// Edit mode and "hide all".
class EditState final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isEditing() const { return m_isEditing; }
    bool allHidden() const { return m_allHidden; }
    void setEditing(bool editing);
    void setAllHidden(bool hidden);

Q_SIGNALS:
    void isEditingChanged(bool editing);
    void allHiddenChanged(bool hidden);

private:
    bool m_isEditing = false;
    bool m_allHidden = false;
};
