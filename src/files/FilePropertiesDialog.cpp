/*
 * Builds the dialog's form from the label and value pairs that rows() collects; rows() is static
 * and needs no dialog, so the same pairs can be had without opening a window.
 */
#include "FilePropertiesDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>

FilePropertiesDialog::FilePropertiesDialog(const QString& path, QWidget* parent)
    : QDialog(parent), m_path(path)
{
    setWindowTitle(QFileInfo(path).fileName() + tr(" Info"));
    auto* form = new QFormLayout(this);
    for (const auto& [label, value] : rows(path)) {
        auto* text = new QLabel(value, this);
        // QLabel guesses the format by default, so a file named "<b>x</b>" would show as a bold x;
        // plain text keeps the name literal.
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, text);
    }
}

QList<QPair<QString, QString>> FilePropertiesDialog::rows(const QString& path)
{
    const QFileInfo info(path);
    const QLocale locale;
    QList<QPair<QString, QString>> out;
    out.append({tr("Name:"), info.fileName()});
    out.append({tr("Kind:"),
                info.isDir() ? tr("Folder") : QMimeDatabase().mimeTypeForFile(info).comment()});
    // A folder gets no size row, as its own size says nothing about its contents.
    if (!info.isDir())
        out.append({tr("Size:"), locale.formattedDataSize(info.size())});
    out.append({tr("Where:"), QDir::toNativeSeparators(info.path())});
    // The birth time is invalid where the file system does not report one; the row is then left
    // out.
    if (info.birthTime().isValid())
        out.append({tr("Created:"), locale.toString(info.birthTime(), QLocale::LongFormat)});
    out.append({tr("Modified:"), locale.toString(info.lastModified(), QLocale::LongFormat)});
    return out;
}
