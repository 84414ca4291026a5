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

protected:
    QString structure() const override;
    void build(QVBoxLayout* column) override;

private:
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

    void buildClock(QVBoxLayout* column);
    void buildLauncher(QVBoxLayout* column);
    void buildLinks(QVBoxLayout* column);
    void buildWeb(QVBoxLayout* column);
    void buildScript(QVBoxLayout* column);
    void buildShortcuts(QVBoxLayout* column);
    void buildPhoto(QVBoxLayout* column);
    void buildLabel(QVBoxLayout* column);
    void buildZone(QVBoxLayout* column);
    void buildCountdown(QVBoxLayout* column);
    void buildQuote(QVBoxLayout* column);
    void loadShortcuts();

    QStringList m_sectionTitles;
    QStringList m_shortcutNames;
    bool m_shortcutsLoaded = false;
    bool m_shortcutsRequested = false;
};
