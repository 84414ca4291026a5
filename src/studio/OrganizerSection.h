#pragma once

#include <QList>
#include <QUuid>
#include <QWidget>

class Studio;
class QLabel;
class QVBoxLayout;

/// Studio's Auto-Organize section: the rule list with an editor per rule, "Add Rule" from the
/// templates, "Run All Rules Now", and the recent moves with undo.
class OrganizerSection final : public QWidget {
    Q_OBJECT
public:
    explicit OrganizerSection(Studio& studio, QWidget* parent = nullptr);

    /// The "Run All Rules Now" result shown, empty before a run.
    QString runResult() const;

private:
    void rebuildRules();
    void rebuildLog();

    Studio& m_studio;
    QVBoxLayout* m_rules = nullptr;
    QVBoxLayout* m_log = nullptr;
    QLabel* m_result = nullptr;
    QList<QUuid> m_shownIds;
};
