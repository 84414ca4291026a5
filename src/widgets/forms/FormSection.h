#pragma once

#include <QWidget>

class QFormLayout;
class QLabel;

/// One titled group of a settings form: rows in a rounded box, then an optional help text.
class FormSection final : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    /// A row with a label on the leading side, which names the row's unnamed controls.
    void addRow(const QString& label, QWidget* field);
    /// A row across the whole width.
    void addRow(QWidget* field);
    void setHelp(const QString& text);
    QString help() const;
    /// A help text under the rows (inside the box), such as a note under a control.
    QLabel* addNote(const QString& text);

    /// Gives `label` to the keyboard stops in `field` that have no name of their own, and to
    /// `field` itself when it is their container; with no label, each stop's placeholder or
    /// tool tip.
    static void nameRow(QWidget* field, const QString& label);

private:
    QLabel* m_title;
    QFormLayout* m_rows;
    QLabel* m_help;
};
