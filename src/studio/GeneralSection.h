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

    /// The note under "Open at login" for the error text a change gave, one full stop between.
    static QString loginErrorText(const QString& error);
    /// The grid sizes offered, in points: 5, 10, 20 and 40, and the stored one when it is none of
    /// them (a layout may hold any size), in ascending order.
    static QList<double> gridSizeChoices(double stored);
    /// "10 pt", "7.5 pt".
    static QString gridSizeText(double size);

private:
    Studio& m_studio;
    QLabel* m_memory = nullptr;
    QLabel* m_cpu = nullptr;
    QLabel* m_onScreen = nullptr;
};
