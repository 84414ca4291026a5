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

std::optional<ProgramCall>& listCommandOverride()
{
    static std::optional<ProgramCall> call;
    return call;
}

QToolButton* removeButton(QWidget* parent, const QString& tip)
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
    return Catalogue::kindTitle(kind);
}

const QStringList zoneModes = {s("rules"), s("unsorted"), s("everything"), s("shelf"), s("tag")};

QString chooseFolder(QWidget* parent, const QString& title)
{
    return QFileDialog::getExistingDirectory(parent, title, UserFolders::home(),
                                             QFileDialog::ShowDirsOnly);
}

} // namespace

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
    const QString program =
        QFileInfo(self).fileName() == QLatin1String("tessaly") ? self : s("tessaly");
    return {program, {s("shortcuts"), s("list")}, {}};
}

void WidgetConfigForm::setShortcutsListCommand(const std::optional<ProgramCall>& call)
{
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
    switch (model().kind()) {
    case WidgetKind::zone: {
        const QString mode = readText(s("mode"));
        QString shape = mode;
        if (mode == QLatin1String("rules"))
            shape += QLatin1Char('\n') + readList(s("pinned")).join(QLatin1Char('\n'));
        return shape;
    }
    case WidgetKind::launcher:
        return readList(s("apps")).join(QLatin1Char('\n'));
    case WidgetKind::links:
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
    connect(edit, &QLineEdit::textEdited, this,
            [this, key](const QString& text) { write(key, ConfigValue(text)); });
    addRefresher([this, edit, key] {
        const QString value = readText(key);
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
    for (int i = 0; i < labels.size(); ++i)
        segments.append({labels[i], symbols.value(i)});
    auto* picker = new SegmentedPicker(segments);
    tagControl(picker, key);
    section->addRow(label, picker);
    connect(picker, &SegmentedPicker::activated, this,
            [this, key, values](int index) { write(key, ConfigValue(values.value(index))); });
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
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    section->addRow(label, combo);
    connect(combo, &QComboBox::activated, this, [this, key, values](int index) {
        if (index >= 0 && index < values.size())
            write(key, values[index]);
    });
    addRefresher([this, combo, key, values] {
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
    section->addRow(spin);
    connect(spin, &QSpinBox::valueChanged, this,
            [this, key](int value) { write(key, ConfigValue(value)); });
    addRefresher([this, spin, key] {
        const QSignalBlocker block(spin);
        const double value = readNumber(key);
        spin->setValue(std::isfinite(value) ? int(std::lround(value)) : spin->minimum());
    });
    return spin;
}

QPlainTextEdit* WidgetConfigForm::multiline(FormSection* section, const QString& label,
                                            const QString& key, int minLines, int maxLines,
                                            bool mono, const QString& placeholder)
{
    auto* edit = new QPlainTextEdit;
    tagControl(edit, key);
    edit->setPlaceholderText(placeholder);
    edit->setTabChangesFocus(true);
    if (mono)
        edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const int line = edit->fontMetrics().lineSpacing();
    const int frame = 2 * (edit->frameWidth() + int(edit->document()->documentMargin())) + 2;
    // Grows with its lines between the two heights.
    const auto fit = [edit, line, frame, minLines, maxLines](int blocks) {
        edit->setFixedHeight(std::clamp(blocks, minLines, maxLines) * line + frame);
    };
    fit(1);
    connect(edit->document(), &QTextDocument::blockCountChanged, edit, fit);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(label));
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
        write(key, ConfigValue(tilde ? UserFolders::abbreviateHome(path)
                                     : UserFolders::expandTilde(path)));
    });
    addRefresher([this, field, key] { field->setPath(readText(key)); });
    return field;
}

// ---- the kinds ----

void WidgetConfigForm::build(QVBoxLayout* column)
{
    m_sectionTitles.clear();
    const WidgetKind kind = model().kind();
    const QString title = sectionTitleOf(kind);
    using K = WidgetKind;
    switch (kind) {
    case K::clock:
        buildClock(column);
        break;
    case K::calendar:
        toggle(section(column, title), tr("Week starts on Monday"), s("mondayFirst"));
        break;
    case K::agenda: {
        FormSection* sec = section(column, title);
        field(sec, tr("Title"), s("title"), tr("Up Next"));
        stepper(sec, s("days"), 1, 30, tr("Show next "), tr(" days"));
        auto* allow = new QPushButton(tr("Allow Calendar Access"));
        allow->setObjectName(s("allowAccess"));
        sec->addRow(allow);
        connect(allow, &QPushButton::clicked, this, [this] {
            const QString root = chooseFolder(this, tr("Choose Your Calendar Folder"));
            if (!root.isEmpty())
                CalendarService::shared().requestAccess(root);
        });
        break;
    }
    case K::systemStats:
        segmented(section(column, title), tr("Style"), s("style"),
                  {s("rings"), s("bars"), s("network")},
                  {tr("Rings"), tr("Bars + CPU graph"), tr("Network")});
        break;
    case K::weather: {
        FormSection* sec = section(column, title,
                                   tr("Weather data from Open-Meteo. No account or location "
                                      "access needed."));
        field(sec, tr("City"), s("city"));
        toggle(sec, tr("Fahrenheit"), s("fahrenheit"));
        break;
    }
    case K::notes: {
        FormSection* sec = section(column, title);
        field(sec, tr("Title"), s("title"));
        slider(sec, tr("Text Size"), s("fontSize"), 10, 30, 1);
        break;
    }
    case K::todo:
        field(section(column, title), tr("Title"), s("title"), tr("To-Do"));
        break;
    case K::nowPlaying:
        section(column, title,
                tr("Works with Spotify and any other player on the desktop's media bus. Updates "
                   "instantly when the track changes, with no polling."))
            ->addNote(tr("No extra settings."));
        break;
    case K::launcher:
        buildLauncher(column);
        break;
    case K::links:
        buildLinks(column);
        break;
    case K::web:
        buildWeb(column);
        break;
    case K::script:
        buildScript(column);
        break;
    case K::shortcuts:
        buildShortcuts(column);
        break;
    case K::timer: {
        FormSection* sec = section(column, title);
        field(sec, tr("Label"), s("title"), tr("Focus"));
        stepper(sec, s("minutes"), 1, 240, tr("Length: "), tr(" min"));
        break;
    }
    case K::photo:
        buildPhoto(column);
        break;
    case K::label:
        buildLabel(column);
        break;
    case K::zone:
        buildZone(column);
        break;
    case K::countdown:
        buildCountdown(column);
        break;
    case K::quote:
        buildQuote(column);
        break;
    case K::reminders: {
        FormSection* sec = section(column, title);
        field(sec, tr("Title"), s("title"), tr("Reminders"));
        auto* allow = new QPushButton(tr("Allow Reminders Access"));
        allow->setObjectName(s("allowAccess"));
        sec->addRow(allow);
        connect(allow, &QPushButton::clicked, this, [this] {
            const QString root = chooseFolder(this, tr("Choose Your Task Folder"));
            if (!root.isEmpty())
                RemindersService::shared().requestAccess(root);
        });
        break;
    }
    case K::crypto: {
        FormSection* sec = section(column, title,
                                   tr("Use CoinGecko coin names, e.g. bitcoin, ethereum, cardano. "
                                      "Prices refresh every 5 minutes while the widget is "
                                      "visible."));
        field(sec, tr("Title"), s("title"), tr("Crypto"));
        field(sec, tr("Coins"), s("coins"));
        field(sec, tr("Currency"), s("currency"));
        break;
    }
    case K::noise:
        section(column, title,
                tr("Sound is generated on the fly and uses no audio files. The audio engine fully "
                   "stops when paused."))
            ->addNote(tr("No extra settings."));
        break;
    case K::network:
        toggle(section(column, title,
                       tr("Download in the accent colour, upload in orange. Counts all network "
                          "interfaces.")),
               tr("Show history graph"), s("history"));
        break;
    case K::gpu:
        section(column, title,
                tr("GPU use and graphics memory, read from the graphics driver. Sampling stops "
                   "when the widget is covered."))
            ->addNote(tr("No extra settings."));
        break;
    case K::calculator:
    case K::stopwatch:
    case K::progress:
    case K::battery:
        section(column, title)->addNote(tr("No extra settings. Style it under Look below."));
        break;
    }
}

void WidgetConfigForm::buildClock(QVBoxLayout* column)
{
    FormSection* sec = section(column, s("Clock"));
    segmented(sec, tr("Style"), s("style"), {s("digital"), s("flip"), s("analog"), s("stacked")},
              {tr("Digital"), tr("Flip"), tr("Analog"), tr("Stacked")});
    toggle(sec, tr("24-hour time"), s("use24h"));
    toggle(sec, tr("Show seconds"), s("seconds"));
    toggle(sec, tr("Show date"), s("showDate"));
    QList<ConfigValue> zones{ConfigValue(QString())};
    QStringList labels{tr("Local")};
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        const QString name = QString::fromLatin1(id);
        zones.append(ConfigValue(name));
        labels.append(ConfigEdits::timeZoneTitle(name));
    }
    picker(sec, tr("Time zone"), s("timezone"), zones, labels);
    field(sec, tr("City label"), s("title"), tr("Optional, e.g. Tokyo"));
}

void WidgetConfigForm::buildLauncher(QVBoxLayout* column)
{
    FormSection* apps = section(column, s("Apps"));
    const QStringList paths = readList(s("apps"));
    for (const QString& path : paths) {
        auto* row = new QWidget;
        row->setObjectName(s("appRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel;
        icon->setPixmap(IconCache::shared().icon(QUrl::fromLocalFile(path)).pixmap(20, 20));
        icon->setFixedSize(20, 20);
        layout->addWidget(icon);
        layout->addWidget(new QLabel(QFileInfo(path).completeBaseName()), 1);
        auto* remove = removeButton(row, tr("Remove"));
        remove->setObjectName(s("removeApp"));
        layout->addWidget(remove);
        connect(remove, &QToolButton::clicked, this, [this, path] {
            write(s("apps"), ConfigValue(ConfigEdits::removingAll(readList(s("apps")), path)));
        });
        apps->addRow(row);
    }
    auto* add = new QPushButton(tr("Add Apps…"));
    add->setObjectName(s("addApps"));
    apps->addRow(add);
    connect(add, &QPushButton::clicked, this, [this] {
        const QStringList chosen = QFileDialog::getOpenFileNames(
            this, tr("Add Apps"), s("/usr/share/applications"), tr("Applications (*.desktop)"));
        if (!chosen.isEmpty())
            write(s("apps"), ConfigValue(ConfigEdits::appendingNew(readList(s("apps")), chosen)));
    });
    FormSection* display = section(column, s("Display"),
                                   tr("Tip: you can also drag apps from your file manager or the "
                                      "application menu onto the widget."));
    slider(display, tr("Icon Size"), s("iconSize"), 24, 96, 4);
    toggle(display, tr("Show names"), s("labels"));
}

void WidgetConfigForm::buildLinks(QVBoxLayout* column)
{
    FormSection* sec = section(column, s("Links"),
                               tr("Any URL works: websites, mailto:, app deep links like notion:// "
                                  "or slack://, and local files (file://…)."));
    const int count = int(readList(s("links")).size());
    for (int i = 0; i < count; ++i) {
        auto* row = new QWidget;
        row->setObjectName(s("linkRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLineEdit;
        name->setPlaceholderText(tr("Name"));
        name->setObjectName(s("linkName"));
        auto* url = new QLineEdit;
        url->setPlaceholderText(tr("URL"));
        url->setObjectName(s("linkUrl"));
        layout->addWidget(name, 1);
        layout->addWidget(url, 2);
        auto* remove = removeButton(row, tr("Remove"));
        remove->setObjectName(s("removeLink"));
        layout->addWidget(remove);
        sec->addRow(row);
        const auto writeEntry = [this, i, name, url] {
            QStringList links = readList(s("links"));
            if (i < links.size()) {
                links[i] = ConfigEdits::joinLink(name->text(), url->text());
                write(s("links"), ConfigValue(links));
            }
        };
        connect(name, &QLineEdit::textEdited, this, writeEntry);
        connect(url, &QLineEdit::textEdited, this, writeEntry);
        connect(remove, &QToolButton::clicked, this, [this, i] {
            QStringList links = readList(s("links"));
            if (i < links.size()) {
                links.removeAt(i);
                write(s("links"), ConfigValue(links));
            }
        });
        addRefresher([this, i, name, url] {
            const auto [n, u] = ConfigEdits::splitLink(readList(s("links")).value(i));
            if (name->text() != n) {
                const QSignalBlocker block(name);
                name->setText(n);
            }
            if (url->text() != u) {
                const QSignalBlocker block(url);
                url->setText(u);
            }
        });
    }
    auto* add = new QPushButton(tr("Add Link"));
    add->setObjectName(s("addLink"));
    sec->addRow(add);
    connect(add, &QPushButton::clicked, this, [this] {
        write(s("links"),
              ConfigValue(readList(s("links")) << QString::fromLatin1(ConfigEdits::newLinkEntry)));
    });
}

void WidgetConfigForm::buildWeb(QVBoxLayout* column)
{
    FormSection* sec = section(column, s("Web Widget"),
                               tr("Turns any site or web app into a widget, including ones with no "
                                  "desktop widget. Logins are remembered. Use Mobile layout for "
                                  "compact pages and Custom CSS to hide everything except what "
                                  "you want."));
    field(sec, tr("URL"), s("url"));
    slider(sec, {}, s("zoom"), 0.4, 1.5, 0.05, [](double v) {
        return QStringLiteral("Zoom %1%").arg(qRound64(v * 100));
    })->setMinimumWidth(200);
    toggle(sec, tr("Mobile layout (pretend to be an iPhone)"), s("mobile"));
    picker(sec, tr("Auto-refresh"), s("refresh"),
           {ConfigValue(0), ConfigValue(1), ConfigValue(5), ConfigValue(15), ConfigValue(60)},
           {tr("Off"), tr("Every minute"), tr("Every 5 minutes"), tr("Every 15 minutes"),
            tr("Every hour")});
    auto* css = multiline(sec, tr("Custom CSS"), s("css"), 2, 6, true,
                          tr("e.g. header, nav { display:none !important }"));
    connect(css, &QPlainTextEdit::textChanged, this,
            [this, css] { write(s("css"), ConfigValue(css->toPlainText())); });
    addRefresher([this, css] {
        const QString value = readText(s("css"));
        if (css->toPlainText() != value) {
            const QSignalBlocker block(css);
            css->setPlainText(value);
        }
    });
}

void WidgetConfigForm::buildScript(QVBoxLayout* column)
{
    const QString help =
        tr("Runs with your login shell. ~/.local/bin and /usr/local/bin are on the PATH. Some "
           "ideas:") +
        s("\ngit -C ~/code/app status -s"
          "\ncurl -s 'https://api.coingecko.com/api/v3/simple/price?ids=bitcoin&vs_currencies=usd'"
          " | jq .bitcoin.usd"
          "\nls ~/Downloads | wc -l");
    FormSection* sec = section(column, s("Script Widget"), help);
    field(sec, tr("Title"), s("title"));
    auto* command = multiline(sec, tr("Command"), s("command"), 2, 8, true, {});
    // A command typed here counts as approved: both keys change in one write.
    connect(command, &QPlainTextEdit::textChanged, this, [this, command] {
        writeConfig(ConfigEdits::withCommand(config(), command->toPlainText()));
    });
    addRefresher([this, command] {
        const QString value = readText(s("command"));
        if (command->toPlainText() != value) {
            const QSignalBlocker block(command);
            command->setPlainText(value);
        }
    });
    picker(sec, tr("Run every"), s("interval"),
           {ConfigValue(0), ConfigValue(5), ConfigValue(30), ConfigValue(60), ConfigValue(300),
            ConfigValue(900), ConfigValue(3600)},
           {tr("Manually"), tr("5 seconds"), tr("30 seconds"), tr("1 minute"), tr("5 minutes"),
            tr("15 minutes"), tr("1 hour")});
    segmented(sec, tr("Display"), s("display"), {s("text"), s("mono"), s("big")},
              {tr("Text"), tr("Monospaced"), tr("Big Number")});
    // The help's example commands read best in the fixed font.
    if (auto* helpLabel = sec->findChild<QLabel*>(s("help")))
        helpLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void WidgetConfigForm::loadShortcuts()
{
    if (m_shortcutsRequested)
        return;
    m_shortcutsRequested = true;
    CommandRunner::shared().run(
        shortcutsListCommand(), 30, this, [this](const ShellResult& result) {
            m_shortcutNames =
                result.success ? ConfigEdits::shortcutNames(result.output) : QStringList();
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
    if (!m_shortcutsLoaded) {
        auto* busy = new QProgressBar;
        busy->setObjectName(s("shortcutsProgress"));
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
        box->setProperty("configKey", s("shortcuts"));
        sec->addRow(box);
        connect(box, &QCheckBox::toggled, this, [this, name](bool on) {
            QStringList chosen = readList(s("shortcuts"));
            chosen = on ? (chosen.contains(name) ? chosen : chosen << name)
                        : ConfigEdits::removingAll(chosen, name);
            write(s("shortcuts"), ConfigValue(chosen));
        });
        addRefresher([this, box, name] {
            const QSignalBlocker block(box);
            box->setChecked(readList(s("shortcuts")).contains(name));
        });
    }
}

void WidgetConfigForm::buildPhoto(QVBoxLayout* column)
{
    FormSection* sec = section(column, s("Photo Frame"));
    folder(sec, tr("Folder"), s("folder"), true);
    picker(
        sec, tr("Change every"), s("interval"),
        {ConfigValue(10), ConfigValue(60), ConfigValue(300), ConfigValue(1800), ConfigValue(3600)},
        {tr("10 seconds"), tr("1 minute"), tr("5 minutes"), tr("30 minutes"), tr("1 hour")});
    toggle(sec, tr("Shuffle"), s("shuffle"));
    toggle(sec, tr("Fit whole photo (no cropping)"), s("fit"));
}

void WidgetConfigForm::buildLabel(QVBoxLayout* column)
{
    FormSection* sec = section(column, s("Text"));
    field(sec, tr("Text"), s("text"));
    slider(sec, tr("Size"), s("size"), 10, 160, 1);
    segmented(sec, tr("Weight"), s("weight"), {s("light"), s("regular"), s("bold"), s("black")},
              {tr("Light"), tr("Regular"), tr("Bold"), tr("Black")});
    segmented(sec, tr("Alignment"), s("align"), {s("left"), s("center"), s("right")},
              {tr("Left"), tr("Center"), tr("Right")},
              {s("text.alignleft"), s("text.aligncenter"), s("text.alignright")});
    colour(sec, tr("Color"), s("colorHex"), s("#FFFFFF"), true);
}

void WidgetConfigForm::buildZone(QVBoxLayout* column)
{
    const QString mode = readText(s("mode"));
    FormSection* zone = section(column, s("Zone"));
    field(zone, tr("Title"), s("title"));

    auto* modes = new QWidget;
    tagControl(modes, s("mode"));
    auto* modeColumn = new QVBoxLayout(modes);
    modeColumn->setContentsMargins(0, 0, 0, 0);
    modeColumn->setSpacing(4);
    auto* group = new QButtonGroup(modes);
    const QStringList labels = zoneModeLabels();
    for (int i = 0; i < zoneModes.size(); ++i) {
        auto* radio = new QRadioButton(labels[i]);
        radio->setObjectName(s("mode-") + zoneModes[i]);
        group->addButton(radio, i);
        modeColumn->addWidget(radio);
    }
    auto* modeBlock = new QWidget;
    auto* modeBlockLayout = new QVBoxLayout(modeBlock);
    modeBlockLayout->setContentsMargins(0, 0, 0, 0);
    modeBlockLayout->addWidget(new QLabel(tr("What it holds")));
    modeBlockLayout->addWidget(modes);
    zone->addRow(modeBlock);
    connect(group, &QButtonGroup::idClicked, this,
            [this](int id) { write(s("mode"), ConfigValue(zoneModes.value(id))); });
    addRefresher([this, group] {
        const QSignalBlocker block(group);
        if (auto* b = group->button(int(zoneModes.indexOf(readText(s("mode"))))))
            b->setChecked(true);
    });

    if (mode == QLatin1String("tag")) {
        auto* tagRow = new QWidget;
        auto* tagLayout = new QHBoxLayout(tagRow);
        tagLayout->setContentsMargins(0, 0, 0, 0);
        auto* tag = new QLineEdit;
        tagControl(tag, s("tag"));
        tag->setPlaceholderText(tr("Work"));
        tagLayout->addWidget(tag, 1);
        auto* menuButton = new QToolButton;
        menuButton->setObjectName(s("tagsMenu"));
        menuButton->setText(tr("Tags"));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        menuButton->setMinimumWidth(64);
        auto* menu = new QMenu(menuButton);
        menuButton->setMenu(menu);
        tagLayout->addWidget(menuButton);
        zone->addRow(tr("Tag"), tagRow);
        const auto fill = [this, menu](const QStringList& names) {
            menu->clear();
            for (const QString& name : names) {
                if (name.isEmpty() || name == QLatin1String("None"))
                    continue;
                menu->addAction(name, this, [this, name] { write(s("tag"), ConfigValue(name)); });
            }
        };
        fill(TagIndex::labelNames());
        // The tags in use are looked for only when the user opens the menu.
        connect(menu, &QMenu::aboutToShow, menu,
                [menu, fill] { TagIndex::refreshLabelNames(menu, fill); });
        connect(tag, &QLineEdit::textEdited, this,
                [this](const QString& text) { write(s("tag"), ConfigValue(text)); });
        addRefresher([this, tag] {
            const QString value = readText(s("tag"));
            if (tag->text() != value) {
                const QSignalBlocker block(tag);
                tag->setText(value);
            }
        });
        zone->addNote(tr("Searches your home folder. Dropping a file on the zone adds the tag; "
                         "removing it from the zone removes the tag. Files are never moved."));
    }
    colour(zone, tr("Color"), s("accentHex"), s("#0A84FF"), false);
    folder(zone, tr("Shows folder"), s("source"), false);

    if (mode == QLatin1String("rules")) {
        FormSection* rules = section(column, s("Rules"),
                                     tr("Zones only show files; they never move them. Drag a file "
                                        "onto any zone to pin it there. Files that match nothing "
                                        "go to the Other Files zone."));
        auto* editor = new FileMatchEditor;
        tagControl(editor, s("kinds"));
        rules->addRow(editor);
        connect(editor, &FileMatchEditor::edited, this, [this](const FileMatch& match) {
            QStringList kinds;
            for (FileKind k : match.kinds)
                kinds.append(fileKindName(k));
            ConfigMap next = config();
            next.insert(s("kinds"), ConfigValue(kinds));
            next.insert(s("extensions"), ConfigValue(match.extensions));
            next.insert(s("nameContains"), ConfigValue(readText(s("nameContains"))));
            writeConfig(next);
        });
        addRefresher([this, editor] {
            FileMatch match;
            for (const QString& name : readList(s("kinds"))) {
                if (auto k = fileKindFromName(name); k && !match.kinds.contains(*k))
                    match.kinds.append(*k);
            }
            match.extensions = readText(s("extensions"));
            match.nameContains = readText(s("nameContains"));
            editor->setMatch(match);
        });
        const QStringList pinned = readList(s("pinned"));
        if (!pinned.isEmpty()) {
            FormSection* pins = section(column, s("Pinned to this zone"));
            for (const QString& path : pinned) {
                auto* row = new QWidget;
                row->setObjectName(s("pinRow"));
                auto* layout = new QHBoxLayout(row);
                layout->setContentsMargins(0, 0, 0, 0);
                auto* name = new QLabel(UserFolders::abbreviateHome(path));
                name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                layout->addWidget(name, 1);
                auto* release = new QPushButton(tr("Release"));
                release->setObjectName(s("release"));
                layout->addWidget(release);
                connect(release, &QPushButton::clicked, this, [this, path] {
                    write(s("pinned"),
                          ConfigValue(ConfigEdits::removingAll(readList(s("pinned")), path)));
                });
                pins->addRow(row);
            }
        }
    }

    FormSection* display = section(column, s("Display"));
    segmented(display, tr("View"), s("view"), {s("grid"), s("list")}, {tr("Icons"), tr("List")});
    picker(display, tr("Sort by"), s("sort"),
           {ConfigValue("name"), ConfigValue("date"), ConfigValue("kind"), ConfigValue("size")},
           {tr("Name"), tr("Date"), tr("Kind"), tr("Size")});
    slider(display, tr("Icon Size"), s("iconSize"), 24, 96, 4);
    slider(display, tr("Icon Spacing"), s("spacing"), 0, 24, 1);
    slider(display, tr("Name Size"), s("labelSize"), 9, 15, 0.5);
    toggle(display, tr("Hide file extensions"), s("hideExtensions"));
    toggle(display, tr("Folders first"), s("foldersFirst"));
    toggle(display, tr("Type tabs (filter by kind)"), s("typeTabs"));
    toggle(display, tr("Roll up when not hovered"), s("autoCollapse"));
    toggle(display, tr("Lock position"), s("locked"));
}

void WidgetConfigForm::buildCountdown(QVBoxLayout* column)
{
    FormSection* sec = section(column, s("Countdown"));
    field(sec, tr("Title"), s("title"), tr("Countdown"));
    auto* when = new QDateTimeEdit;
    tagControl(when, s("target"));
    when->setCalendarPopup(true);
    when->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat) + s("  HH:mm"));
    sec->addRow(tr("Counting down to"), when);
    connect(when, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& moment) {
        write(s("target"), ConfigValue(double(moment.toSecsSinceEpoch())));
    });
    addRefresher([this, when] {
        const QSignalBlocker block(when);
        when->setDateTime(QDateTime::fromSecsSinceEpoch(qint64(readNumber(s("target")))));
    });
}

void WidgetConfigForm::buildQuote(QVBoxLayout* column)
{
    FormSection* sec = section(column, s("Quotes"),
                               tr("Leave empty to use the built-in classics. Click the widget to "
                                  "show another quote."));
    slider(sec, tr("Text Size"), s("size"), 11, 30, 1);
    auto* quotes = multiline(sec, tr("Your quotes"), s("quotes"), 3, 10, false,
                             tr("One per line. Add an author after a | sign"));
    connect(quotes, &QPlainTextEdit::textChanged, this, [this, quotes] {
        write(s("quotes"), ConfigValue(ConfigEdits::quotesFromText(quotes->toPlainText())));
    });
    addRefresher([this, quotes] {
        const QString value = ConfigEdits::quotesText(readList(s("quotes")));
        if (quotes->toPlainText() != value) {
            const QSignalBlocker block(quotes);
            quotes->setPlainText(value);
        }
    });
}
