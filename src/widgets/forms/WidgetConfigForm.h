#pragma once

#include "BoundForm.h"
#include "CommandRunner.h"
#include "ConfigValue.h"
#include "WidgetKind.h"

#include <QStringList>

#include <optional>

class ColourButton;
class FolderField;
class FormSection;
class NumberSlider;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class SegmentedPicker;

/// The settings of one widget's kind (everything but its look and placement), bound two-way to
/// its live model: the section Studio's inspector and the widget's "Configure…" show. Every
/// control carries its configuration key as its object name.
class WidgetConfigForm final : public BoundForm {
    Q_OBJECT
public:
    explicit WidgetConfigForm(WidgetModelPtr model, QWidget* parent = nullptr);

    /// The titles of the sections shown now, in order.
    QStringList sectionTitles() const;
    /// Whether the shortcut list has come back.
    bool shortcutsLoaded() const { return m_shortcutsLoaded; }

    /// The program the shortcuts section runs to list the shortcuts: by default this program
    /// (when it is "tessaly", else "tessaly" on the PATH) with "shortcuts list", or the one
    /// set in its place (nothing restores the default).
    static ProgramCall shortcutsListCommand();
    static void setShortcutsListCommand(const std::optional<ProgramCall>& call);

    /// The picker labels of a zone's "What it holds", in the order of its modes.
    static QStringList zoneModeLabels();

    // The row makers each kind's rows are built with (see KindFormRows.h): each control is
    // bound to its configuration key and refreshed from the model.
    /// The section title of this form's kind.
    QString sectionTitle() const;
    FormSection* section(QVBoxLayout* column, const QString& title, const QString& help = {});
    QLineEdit* field(FormSection* s, const QString& label, const QString& key,
                     const QString& placeholder = {});
    QCheckBox* toggle(FormSection* s, const QString& label, const QString& key);
    SegmentedPicker* segmented(FormSection* s, const QString& label, const QString& key,
                               const QStringList& values, const QStringList& labels,
                               const QStringList& symbols = {});
    QComboBox* picker(FormSection* s, const QString& label, const QString& key,
                      const QList<ConfigValue>& values, const QStringList& labels);
    NumberSlider* slider(FormSection* s, const QString& label, const QString& key, double lowest,
                         double highest, double step, std::function<QString(double)> format = {});
    QSpinBox* stepper(FormSection* s, const QString& key, int lowest, int highest,
                      const QString& prefix, const QString& suffix);
    QPlainTextEdit* multiline(FormSection* s, const QString& label, const QString& key,
                              int minLines, int maxLines, bool mono, const QString& placeholder);
    ColourButton* colour(FormSection* s, const QString& label, const QString& key,
                         const QString& shownWhenEmpty, bool withAuto);
    FolderField* folder(FormSection* s, const QString& label, const QString& key, bool tilde);

    QString readText(const QString& key) const;
    double readNumber(const QString& key) const;
    bool readBool(const QString& key) const;
    QStringList readList(const QString& key) const;

    using BoundForm::addRefresher;
    using BoundForm::config;
    using BoundForm::tagControl;
    using BoundForm::write;
    using BoundForm::writeConfig;

    /// A small "remove" button for list rows.
    static QToolButton* removeButton(QWidget* parent, const QString& tip);
    /// Asks for a folder, starting at home; empty when the user cancels.
    static QString chooseFolder(QWidget* parent, const QString& title);

protected:
    QString structure() const override;
    void build(QVBoxLayout* column) override;

private:
    void buildShortcuts(QVBoxLayout* column);
    void loadShortcuts();

    QStringList m_sectionTitles;
    QStringList m_shortcutNames;
    bool m_shortcutsLoaded = false;
    bool m_shortcutsRequested = false;
};
