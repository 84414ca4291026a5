#pragma once

#include <QDialog>

/// Tessaly's own properties window for a file, shown when no file manager answers: name,
/// kind, size, location and dates.
class FilePropertiesDialog final : public QDialog {
    Q_OBJECT

public:
    explicit FilePropertiesDialog(const QString& path, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    /// The rows shown, as (label, value) pairs.
    static QList<QPair<QString, QString>> rows(const QString& path);

private:
    QString m_path;
};
