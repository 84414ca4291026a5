#pragma once

#include <QFileDialog>

/// The folder chooser of the calendar widgets (agenda, reminders): folders only, hidden ones
/// shown, since calendar tools keep their folders in dot-folders (~/.calendars,
/// ~/.local/share/...). Qt's own dialog, because only it honours the hidden filter.
class CalendarFolderDialog final : public QFileDialog {
    Q_OBJECT
public:
    CalendarFolderDialog(QWidget* parent, const QString& title, const QString& start);

    /// Runs the dialog modally: the chosen folder, or empty when cancelled.
    static QString choose(QWidget* parent, const QString& title, const QString& start);
};
