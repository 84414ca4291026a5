/*
 * Builds the configuration form for one widget: build() picks the rows for the model's kind, and
 * the builder methods create controls bound to a config key. Most builders connect the control's
 * change signal to write() and register a refresher that copies the stored value back into the
 * control. A refresher must not set off another write, so it uses either a signal blocker or a
 * setter that emits nothing. The shortcuts kind also waits for an external command and rebuilds
 * the form when its result arrives.
 */
#include "WidgetConfigForm.h"

#include "CalendarService.h"
#include "Catalogue.h"
#include "ColourButton.h"
#include "CommandRunner.h"
#include "ConfigEdits.h"
#include "ConfigSchema.h"
#include "FileMatchEditor.h"
#include "FolderField.h"
#include "FormSection.h"
#include "IconCache.h"
#include "KindFormRows.h"
#include "NumberSlider.h"
#include "RemindersService.h"
#include "SegmentedPicker.h"
#include "SymbolGlyph.h"
#include "TagIndex.h"
#include "UserFolders.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeZone>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// One value shared by every form in the process; it is empty until setShortcutsListCommand() fills
// it.
std::optional<ProgramCall>& listCommandOverride()
{
    static std::optional<ProgramCall> call;
    return call;
}

} // namespace

// The icon takes its colour from the parent's palette when it is made, so `parent` must not be
// null where glyphs are available.
QToolButton* WidgetConfigForm::removeButton(QWidget* parent, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    if (SymbolGlyph::hasGlyphs())
        button->setIcon(
            SymbolGlyph::icon(s("minus.circle"), parent->palette().color(QPalette::Text)));
    else
        button->setText(s("−"));
    return button;
}

namespace {
QString sectionTitleOf(WidgetKind kind)
{
    using K = WidgetKind;
    switch (kind) {
    case K::clock:
        return s("Clock");
    case K::calendar:
        return s("Calendar");
    case K::agenda:
        return s("Agenda");
    case K::systemStats:
        return s("System Stats");
    case K::weather:
        return s("Weather");
    case K::notes:
        return s("Note");
    case K::todo:
        return s("To-Do");
    case K::nowPlaying:
        return s("Now Playing");
    case K::launcher:
        return s("Apps");
    case K::links:
        return s("Links");
    case K::web:
        return s("Web Widget");
    case K::script:
        return s("Script Widget");
    case K::shortcuts:
        return s("Shortcuts");
    case K::timer:
        return s("Timer");
    case K::photo:
        return s("Photo Frame");
    case K::label:
        return s("Text");
    case K::zone:
        return s("Zone");
    case K::countdown:
        return s("Countdown");
    case K::quote:
        return s("Quotes");
    case K::reminders:
        return s("Reminders");
    case K::crypto:
        return s("Crypto");
    case K::noise:
        return s("Ambient Sound");
    case K::network:
        return s("Network Speed");
    case K::gpu:
        return s("GPU");
    case K::calculator:
    case K::stopwatch:
    case K::progress:
    case K::battery:
        return Catalogue::kindTitle(kind);
    }
    // Reached only by a value that matches no case. Having no default lets the compiler warn when
    // a new kind is not listed.
    return Catalogue::kindTitle(kind);
}

} // namespace

QString WidgetConfigForm::chooseFolder(QWidget* parent, const QString& title)
{
    // Returns an empty string when the user cancels, which callers have to tell apart from a
    // chosen folder.
    return QFileDialog::getExistingDirectory(parent, title, UserFolders::home(),
                                             QFileDialog::ShowDirsOnly);
}

QString WidgetConfigForm::sectionTitle() const
{
    return sectionTitleOf(model().kind());
}

WidgetConfigForm::WidgetConfigForm(WidgetModelPtr model, QWidget* parent)
    : BoundForm(std::move(model), parent)
{
    setObjectName(s("WidgetConfigForm"));
    rebuild();
}

ProgramCall WidgetConfigForm::shortcutsListCommand()
{
    if (listCommandOverride())
        return *listCommandOverride();
    // This program when it is the one running; another (a test, a tool) must not be handed
    // arguments it does not know, so it asks the installed program.
    const QString self = QCoreApplication::applicationFilePath();
    // Run as /usr/bin/tessaly, the program calls itself by its full path; run as /tmp/formtest, it
    // calls plain "tessaly".
    const QString program =
        QFileInfo(self).fileName() == QLatin1String("tessaly") ? self : s("tessaly");
    return {program, {s("shortcuts"), s("list")}, {}};
}

void WidgetConfigForm::setShortcutsListCommand(const std::optional<ProgramCall>& call)
{
    // Passing nullopt brings back the usual command. A form that has already asked for its list
    // does not ask again.
    listCommandOverride() = call;
}

QStringList WidgetConfigForm::zoneModeLabels()
{
    return {s("Smart: files matching its rules, plus any you drag in"),
            s("Other Files: whatever no other zone has claimed"),
            s("Whole folder: everything inside the chosen folder"),
            s("Shelf: shortcuts to files that stay where they are"),
            s("Tag: every file with a tag, wherever it is")};
}

QStringList WidgetConfigForm::sectionTitles() const
{
    return m_sectionTitles;
}

QString WidgetConfigForm::readText(const QString& key) const
{
    // Like the three readers below, this looks in config() on each call, so a refresher that calls
    // it does not keep a value from the time the form was built.
    return ConfigSchema::text(model().kind(), config(), key);
}
double WidgetConfigForm::readNumber(const QString& key) const
{
    return ConfigSchema::number(model().kind(), config(), key);
}
bool WidgetConfigForm::readBool(const QString& key) const
{
    return ConfigSchema::boolean(model().kind(), config(), key);
}
QStringList WidgetConfigForm::readList(const QString& key) const
{
    return ConfigSchema::list(model().kind(), config(), key);
}

QString WidgetConfigForm::structure() const
{
    // Condenses what decides the set of rows into one string, so equal strings stand for the same
    // shape. Kinds without such a dependency return an empty string, which never changes.
    switch (model().kind()) {
    case WidgetKind::zone: {
        const QString mode = readText(s("mode"));
        QString shape = mode;
        // Pinned entries count only in this mode: with a and b pinned the result is "rules", "a"
        // and "b" on separate lines, while in other modes a change to the pinned list leaves the
        // shape alone.
        if (mode == QLatin1String("rules"))
            shape += QLatin1Char('\n') + readList(s("pinned")).join(QLatin1Char('\n'));
        return shape;
    }
    case WidgetKind::launcher:
        return readList(s("apps")).join(QLatin1Char('\n'));
    case WidgetKind::links:
        // Only the number of links counts, so editing a link's text does not change the shape,
        // while adding or removing one does. The launcher above compares the entries themselves,
        // so a replaced or moved app does change it.
        return QString::number(readList(s("links")).size());
    case WidgetKind::shortcuts:
        return m_shortcutsLoaded ? m_shortcutNames.join(QLatin1Char('\n')) : s("loading");
    default:
        return {};
    }
}

// ---- builders ----

FormSection* WidgetConfigForm::section(QVBoxLayout* column, const QString& title,
                                       const QString& help)
{
    auto* section = new FormSection(title);
    section->setHelp(help);
    column->addWidget(section);
    // Titles are collected in the order the sections are made, which is what sectionTitles()
    // returns.
    m_sectionTitles.append(title);
    return section;
}

QLineEdit* WidgetConfigForm::field(FormSection* section, const QString& label, const QString& key,
                                   const QString& placeholder)
{
    auto* edit = new QLineEdit;
    tagControl(edit, key);
    edit->setPlaceholderText(placeholder);
    section->addRow(label, edit);
    // textEdited fires for the user's typing but not for setText(), unlike textChanged.
    connect(edit, &QLineEdit::textEdited, this,
            [this, key](const QString& text) { write(key, ConfigValue(text)); });
    addRefresher([this, edit, key] {
        const QString value = readText(key);
        // setText() moves the cursor to the end and drops the undo history, so it is skipped when
        // the text already matches, as it does after the user's own typing has been written.
        if (edit->text() != value) {
            const QSignalBlocker block(edit);
            edit->setText(value);
        }
    });
    return edit;
}

QCheckBox* WidgetConfigForm::toggle(FormSection* section, const QString& label, const QString& key)
{
    auto* box = new QCheckBox(label);
    tagControl(box, key);
    section->addRow(box);
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) { write(key, ConfigValue(on)); });
    addRefresher([this, box, key] {
        // toggled also fires when code changes the box, so without the blocker a refresh would
        // write the value back.
        const QSignalBlocker block(box);
        box->setChecked(readBool(key));
    });
    return box;
}

SegmentedPicker* WidgetConfigForm::segmented(FormSection* section, const QString& label,
                                             const QString& key, const QStringList& values,
                                             const QStringList& labels, const QStringList& symbols)
{
    QList<SegmentedPicker::Segment> segments;
    // Labels and values are paired by index. `symbols` may be shorter or empty: value(i) then
    // gives an empty string and the segment shows its label.
    for (int i = 0; i < labels.size(); ++i)
        segments.append({labels[i], symbols.value(i)});
    auto* picker = new SegmentedPicker(segments);
    tagControl(picker, key);
    section->addRow(label, picker);
    connect(picker, &SegmentedPicker::activated, this,
            [this, key, values](int index) { write(key, ConfigValue(values.value(index))); });
    // A stored text that is not in `values` gives index -1, which leaves all segments unchosen. No
    // blocker is needed because setCurrentIndex() does not emit `activated`.
    addRefresher(
        [this, picker, key, values] { picker->setCurrentIndex(values.indexOf(readText(key))); });
    return picker;
}

QComboBox* WidgetConfigForm::picker(FormSection* section, const QString& label, const QString& key,
                                    const QList<ConfigValue>& values, const QStringList& labels)
{
    auto* combo = new QComboBox;
    tagControl(combo, key);
    combo->addItems(labels);
    // The width follows the minimum length set below and not the longest label, so a long entry
    // cannot widen the whole form.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    section->addRow(label, combo);
    connect(combo, &QComboBox::activated, this, [this, key, values](int index) {
        // Guards against a list with more labels than values; choosing such an entry writes
        // nothing.
        if (index >= 0 && index < values.size())
            write(key, values[index]);
    });
    addRefresher([this, combo, key, values] {
        // Reads the ConfigValue itself instead of a text, since the choices may be of different
        // types. A missing value or one not in the list shows no selection.
        const auto value = ConfigSchema::read(model().kind(), config(), key);
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(value ? int(values.indexOf(*value)) : -1);
    });
    return combo;
}

NumberSlider* WidgetConfigForm::slider(FormSection* section, const QString& label,
                                       const QString& key, double lowest, double highest,
                                       double step, std::function<QString(double)> format)
{
    auto* slider = new NumberSlider(lowest, highest, step, std::move(format));
    tagControl(slider, key);
    if (label.isEmpty())
        section->addRow(slider);
    else
        section->addRow(label, slider);
    connect(slider, &NumberSlider::edited, this,
            [this, key](double value) { write(key, ConfigValue(value)); });
    // setValue() limits the number to the slider's range and stays silent, so a stored value
    // outside the range is shown at the nearest end but not overwritten.
    addRefresher([this, slider, key] { slider->setValue(readNumber(key)); });
    return slider;
}

QSpinBox* WidgetConfigForm::stepper(FormSection* section, const QString& key, int lowest,
                                    int highest, const QString& prefix, const QString& suffix)
{
    auto* spin = new QSpinBox;
    tagControl(spin, key);
    spin->setRange(lowest, highest);
    spin->setSingleStep(1);
    spin->setPrefix(prefix);
    spin->setSuffix(suffix);
    // Its words are around the number ("Length: 25 min"): the first part names it.
    QString name = prefix.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    // "Length: " becomes "Length"; with an empty prefix and the suffix " min" the name is "min".
    spin->setAccessibleName(name.isEmpty() ? suffix.trimmed() : name);
    section->addRow(spin);
    connect(spin, &QSpinBox::valueChanged, this,
            [this, key](int value) { write(key, ConfigValue(value)); });
    addRefresher([this, spin, key] {
        // valueChanged fires for changes made by code too. The spin box limits the number to its
        // range, and the blocker keeps that limited number from replacing the stored one.
        const QSignalBlocker block(spin);
        const double value = readNumber(key);
        // 24.6 shows as 25; NaN or infinity shows the minimum, since neither can be converted to
        // an int.
        spin->setValue(std::isfinite(value) ? int(std::lround(value)) : spin->minimum());
    });
    return spin;
}

QPlainTextEdit* WidgetConfigForm::multiline(FormSection* section, const QString& label,
                                            const QString& key, int minLines, int maxLines,
                                            bool mono, const QString& placeholder)
{
    // The key only tags this editor. Unlike the other builders, this one connects no write and
    // adds no refresher, so the caller has to bind the returned editor.
    auto* edit = new QPlainTextEdit;
    tagControl(edit, key);
    edit->setPlaceholderText(placeholder);
    // Tab moves on to the next control instead of typing a tab character, so keyboard users can
    // leave the editor.
    edit->setTabChangesFocus(true);
    if (mono)
        edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Measured after the font is set, because the fixed-width font may have another line height.
    const int line = edit->fontMetrics().lineSpacing();
    // With a frame of 1 and a document margin of 4 this is 2 * (1 + 4) + 2 = 12. At a line height
    // of 17, three lines between limits of 2 and 6 then make 3 * 17 + 12 = 63 pixels.
    const int frame = 2 * (edit->frameWidth() + int(edit->document()->documentMargin())) + 2;
    // Grows with its lines between the two heights.
    const auto fit = [edit, line, frame, minLines, maxLines](int blocks) {
        edit->setFixedHeight(std::clamp(blocks, minLines, maxLines) * line + frame);
    };
    fit(1);
    // The signal passes the new block count straight to `fit`. A block is a paragraph, so a long
    // line that wraps does not make the editor grow.
    connect(edit->document(), &QTextDocument::blockCountChanged, edit, fit);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    // The row is added without a label below, so the editor gets its accessible name here.
    if (!label.isEmpty())
        edit->setAccessibleName(label);
    layout->addWidget(caption);
    layout->addWidget(edit);
    section->addRow(column);
    return edit;
}

ColourButton* WidgetConfigForm::colour(FormSection* section, const QString& label,
                                       const QString& key, const QString& shownWhenEmpty,
                                       bool withAuto)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new ColourButton;
    tagControl(button, key);
    layout->addWidget(button);
    QPushButton* automatic = nullptr;
    if (withAuto) {
        automatic = new QPushButton(tr("Auto"));
        automatic->setObjectName(key + s("-auto"));
        layout->addWidget(automatic);
        // "Auto" writes nullopt, meaning no value, where the colour button writes a hex text.
        connect(automatic, &QPushButton::clicked, this, [this, key] { write(key, std::nullopt); });
    }
    layout->addStretch(1);
    section->addRow(label, row);
    connect(button, &ColourButton::chosen, this,
            [this, key](const QString& hex) { write(key, ConfigValue(hex)); });
    addRefresher([this, button, automatic, key, shownWhenEmpty] {
        const QString stored = readText(key);
        button->setColour(stored.isEmpty() ? shownWhenEmpty : stored);
        if (automatic)
            automatic->setVisible(!stored.isEmpty());
    });
    return button;
}

FolderField* WidgetConfigForm::folder(FormSection* section, const QString& label,
                                      const QString& key, bool tilde)
{
    auto* field = new FolderField;
    tagControl(field, key);
    section->addRow(label, field);
    connect(field, &FolderField::chosen, this, [this, key, tilde](const QString& path) {
        // `tilde` decides which form of the path is written; the refresher hands the stored text
        // to the field as it is.
        write(key, ConfigValue(tilde ? UserFolders::abbreviateHome(path)
                                     : UserFolders::expandTilde(path)));
    });
    addRefresher([this, field, key] { field->setPath(readText(key)); });
    return field;
}

// ---- the kinds ----

void WidgetConfigForm::build(QVBoxLayout* column)
{
    // section() appends to this list, so without clearing it each rebuild would add the same
    // titles again.
    m_sectionTitles.clear();
    const WidgetKind kind = model().kind();
    const QString title = sectionTitleOf(kind);
    using K = WidgetKind;
    // There is no default, so a new kind needs a case here as well as in sectionTitleOf(); without
    // one its form would get no section.
    switch (kind) {
    case K::clock:
        buildClockRows(*this, column);
        break;
    case K::calendar:
        buildCalendarRows(*this, column);
        break;
    case K::agenda:
        buildAgendaRows(*this, column);
        break;
    case K::systemStats:
        buildSystemStatsRows(*this, column);
        break;
    case K::network:
        buildNetworkRows(*this, column);
        break;
    case K::gpu:
        buildGpuRows(*this, column);
        break;
    case K::weather:
        buildWeatherRows(*this, column);
        break;
    case K::notes:
        buildNotesRows(*this, column);
        break;
    case K::todo:
        buildTodoRows(*this, column);
        break;
    case K::nowPlaying:
        buildNowPlayingRows(*this, column);
        break;
    case K::launcher:
        buildLauncherRows(*this, column);
        break;
    case K::links:
        buildLinksRows(*this, column);
        break;
    case K::web:
        buildWebRows(*this, column);
        break;
    case K::script:
        buildScriptRows(*this, column);
        break;
    case K::timer:
        buildTimerRows(*this, column);
        break;
    case K::photo:
        buildPhotoRows(*this, column);
        break;
    case K::label:
        buildLabelRows(*this, column);
        break;
    case K::zone:
        buildZoneRows(*this, column);
        break;
    case K::countdown:
        buildCountdownRows(*this, column);
        break;
    case K::quote:
        buildQuoteRows(*this, column);
        break;
    case K::reminders:
        buildRemindersRows(*this, column);
        break;
    case K::crypto:
        buildCryptoRows(*this, column);
        break;
    case K::noise:
        buildNoiseRows(*this, column);
        break;
    case K::shortcuts:
        buildShortcuts(column);
        break;
    case K::calculator:
    case K::stopwatch:
    case K::progress:
    case K::battery:
        // These kinds have no rows of their own but still get a titled section, whose note points
        // to the settings below.
        section(column, title)->addNote(tr("No extra settings. Style it under Look below."));
        break;
    }
}

void WidgetConfigForm::loadShortcuts()
{
    if (m_shortcutsRequested)
        return;
    // Set before the command starts: a rebuild while it is still running comes back here through
    // buildShortcuts() and must not start it a second time.
    m_shortcutsRequested = true;
    CommandRunner::shared().run(
        shortcutsListCommand(), 30, this, [this](const ShellResult& result) {
            m_shortcutNames =
                result.success ? ConfigEdits::shortcutNames(result.output) : QStringList();
            // Set after a failure as well, so the form shows the "none found" note instead of
            // waiting on. It has to come before rebuild(), which would otherwise draw the progress
            // bar again with no further request to end it.
            m_shortcutsLoaded = true;
            rebuild();
        });
}

void WidgetConfigForm::buildShortcuts(QVBoxLayout* column)
{
    FormSection* sec = section(column, s("Shortcuts"),
                               tr("Shortcuts can control almost any app: run them from your "
                                  "desktop with one click."));
    field(sec, tr("Title"), s("title"), tr("Shortcuts"));
    // The section has three states: a progress bar while the list is loading, a note when it came
    // back empty, and otherwise one check box for each name. The title field above is there in all
    // three.
    if (!m_shortcutsLoaded) {
        auto* busy = new QProgressBar;
        busy->setObjectName(s("shortcutsProgress"));
        // An equal minimum and maximum of 0 turns the bar into a busy indicator without a
        // percentage.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setMaximumSize(120, 8);
        sec->addRow(busy);
        loadShortcuts();
        return;
    }
    if (m_shortcutNames.isEmpty()) {
        sec->addNote(tr("No shortcuts found. Add executable scripts to your shortcut scripts "
                        "folder, ~/.config/tessaly/shortcuts."))
            ->setObjectName(s("noShortcuts"));
        return;
    }
    for (const QString& name : m_shortcutNames) {
        auto* box = new QCheckBox(name);
        box->setObjectName(s("shortcut"));
        // All the boxes share one object name and one config key, as together they edit a single
        // list; only their text tells them apart.
        box->setProperty("configKey", s("shortcuts"));
        sec->addRow(box);
        connect(box, &QCheckBox::toggled, this, [this, name](bool on) {
            // The list is read again at each toggle, because another box may have changed it since
            // this one was made. Stored names without a box of their own are carried along.
            QStringList chosen = readList(s("shortcuts"));
            // With A stored, ticking B writes A and B; a name already in the list is not added
            // twice.
            chosen = on ? (chosen.contains(name) ? chosen : chosen << name)
                        : ConfigEdits::removingAll(chosen, name);
            write(s("shortcuts"), ConfigValue(chosen));
        });
        addRefresher([this, box, name] {
            // Without the blocker, setting the box during a refresh would run the handler above
            // and write the list again.
            const QSignalBlocker block(box);
            box->setChecked(readList(s("shortcuts")).contains(name));
        });
    }
}
