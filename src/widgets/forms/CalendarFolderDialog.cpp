/*
 * Sets up Qt's own file dialog to pick a single existing folder and wraps running it in one
 * blocking call.
 */
#include "CalendarFolderDialog.h"

CalendarFolderDialog::CalendarFolderDialog(QWidget* parent, const QString& title,
                                           const QString& start)
    : QFileDialog(parent, title, start)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    // Hidden is added to the current filter, so the entries set up by the mode and options above
    // stay.
    setFilter(filter() | QDir::Hidden);
}

QString CalendarFolderDialog::choose(QWidget* parent, const QString& title, const QString& start)
{
    CalendarFolderDialog dialog(parent, title, start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
