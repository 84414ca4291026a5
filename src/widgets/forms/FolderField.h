#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

/// A folder shown with the home folder written as "~" (or "None"), and "Choose…" opening a
/// folder chooser; `chosen` reports the absolute path picked.
class FolderField final : public QWidget {
    Q_OBJECT
public:
    explicit FolderField(QWidget* parent = nullptr);

    /// Shows `path` (stored form, "~" allowed) without reporting it.
    void setPath(const QString& path);
    QString shownText() const;
    /// What a pick in the chooser does.
    void choose(const QString& absolutePath);

Q_SIGNALS:
    void chosen(const QString& absolutePath);

private:
    QLabel* m_path;
    QPushButton* m_choose;
    QString m_current;
};
