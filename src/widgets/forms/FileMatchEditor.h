#pragma once

#include "FileMatch.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

/// The match editor of zones and organizer rules: one toggle chip per file kind under "Match
/// files that are", and "Extra extensions". `edited` reports the whole match after a change.
class FileMatchEditor final : public QWidget {
    Q_OBJECT
public:
    explicit FileMatchEditor(QWidget* parent = nullptr);

    FileMatch match() const { return m_match; }
    /// Shows `match` without reporting it.
    void setMatch(const FileMatch& match);
    QToolButton* chip(FileKind kind) const;
    QLineEdit* extensionsField() const { return m_extensions; }

Q_SIGNALS:
    void edited(const FileMatch& match);

private:
    FileMatch m_match;
    QList<QToolButton*> m_chips;
    QLineEdit* m_extensions;
};
