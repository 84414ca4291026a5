#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

/// The rename alert: "Rename", "Enter a new name for “name”.", a 280 by 24 field holding the
/// current name with the part before the extension selected, and the buttons "Rename" and
/// "Cancel". Accepted only by "Rename".
class RenameDialog final : public QDialog {
    Q_OBJECT

public:
    explicit RenameDialog(const QString& currentName, QWidget* parent = nullptr);

    QString enteredName() const;
    QLineEdit* field() const { return m_field; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* informativeLabel() const { return m_informative; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* cancelButton() const { return m_cancel; }

    /// The part of a name before its extension (the whole name when it has none).
    static qsizetype baseNameLength(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_message;
    QLabel* m_informative;
    QLineEdit* m_field;
    QPushButton* m_rename;
    QPushButton* m_cancel;
};
