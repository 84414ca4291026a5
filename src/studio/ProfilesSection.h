#pragma once

#include <QList>
#include <QUuid>
#include <QWidget>

class Studio;
class QVBoxLayout;

/// Studio's Profiles section: one row per profile (symbol, name, switch, delete) and "New
/// Profile" to create an empty one or a copy of the current layout.
class ProfilesSection final : public QWidget {
    Q_OBJECT
public:
    explicit ProfilesSection(Studio& studio, QWidget* parent = nullptr);

    /// The symbols a profile can take.
    static QStringList symbols();

private:
    void rebuildRows();

    Studio& m_studio;
    QVBoxLayout* m_rows = nullptr;
    QList<QUuid> m_shownIds;
    QUuid m_shownActive;
};
