#pragma once

#include <QWidget>

class Studio;
class QLabel;

/// Studio's General section: opening at login, layout behaviour, the desktop, the keyboard
/// shortcuts, what Tessaly costs, and export, import and backups.
class GeneralSection final : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSection(Studio& studio, QWidget* parent = nullptr);

    /// Samples the memory and CPU figures again.
    void refreshPerformance();

private:
    Studio& m_studio;
    QLabel* m_memory = nullptr;
    QLabel* m_cpu = nullptr;
    QLabel* m_onScreen = nullptr;
};
