// Configuration rows of the zone widget.
#include "KindFormRows.h"

#include "ColourButton.h"
#include "ConfigEdits.h"
#include "FileMatchEditor.h"
#include "FolderField.h"
#include "FormSection.h"
#include "NumberSlider.h"
#include "SegmentedPicker.h"
#include "TagIndex.h"
#include "UserFolders.h"
#include "WidgetConfigForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Turns a literal into a QString, for keys, stored values and object names. Text shown to the user
// mostly goes through WidgetConfigForm::tr instead.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
/// The stored values of "mode", in the order of WidgetConfigForm::zoneModeLabels.
const QStringList zoneModes = {s("rules"), s("unsorted"), s("everything"), s("shelf"), s("tag")};
} // namespace

// Adds the rows from top to bottom. The mode is read once, here, so the tag row and the rules
// sections follow the mode that was stored when the rows were built. Controls made by hand below
// come in two halves: a signal that writes the user's edit to the form, and a refresher that
// brings the stored value back into the control. The lambdas hold `form` by reference, so it must
// outlive the controls; using it as the connection's context ends the connection when it goes.
void buildZoneRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    const QString mode = form.readText(s("mode"));
    FormSection* zone = form.section(column, s("Zone"));
    form.field(zone, WidgetConfigForm::tr("Title"), s("title"));

    auto* modes = new QWidget;
    form.tagControl(modes, s("mode"));
    auto* modeColumn = new QVBoxLayout(modes);
    modeColumn->setContentsMargins(0, 0, 0, 0);
    modeColumn->setSpacing(4);
    // Makes the radio buttons exclusive and ties each to a number; it belongs to `modes` and goes
    // with it.
    auto* group = new QButtonGroup(modes);
    const QStringList labels = form.zoneModeLabels();
    // Labels and stored values are paired by position, so zoneModeLabels() must give at least as
    // many entries as zoneModes, in the same order.
    for (int i = 0; i < zoneModes.size(); ++i) {
        auto* radio = new QRadioButton(labels[i]);
        radio->setObjectName(s("mode-") + zoneModes[i]);
        // The id is the index into zoneModes, which both the click handler and the refresher rely
        // on: id 1 writes "unsorted", and a stored "unsorted" checks button 1.
        group->addButton(radio, i);
        modeColumn->addWidget(radio);
    }
    // Heading and buttons go in as one row, with the heading above instead of beside them.
    auto* modeBlock = new QWidget;
    auto* modeBlockLayout = new QVBoxLayout(modeBlock);
    modeBlockLayout->setContentsMargins(0, 0, 0, 0);
    modeBlockLayout->addWidget(new QLabel(WidgetConfigForm::tr("What it holds")));
    modeBlockLayout->addWidget(modes);
    zone->addRow(modeBlock);
    // idClicked comes from clicks and not from setChecked(), so a refresh does not write the mode
    // back.
    QObject::connect(group, &QButtonGroup::idClicked, &form,
                     [&form](int id) { form.write(s("mode"), ConfigValue(zoneModes.value(id))); });
    // A stored mode that is not in the list gives index -1, for which the group has no button, and
    // the selection stays as it was.
    form.addRefresher([&form, group] {
        const QSignalBlocker block(group);
        if (auto* b = group->button(int(zoneModes.indexOf(form.readText(s("mode"))))))
            b->setChecked(true);
    });

    if (mode == QLatin1String("tag")) {
        auto* tagRow = new QWidget;
        auto* tagLayout = new QHBoxLayout(tagRow);
        tagLayout->setContentsMargins(0, 0, 0, 0);
        auto* tag = new QLineEdit;
        form.tagControl(tag, s("tag"));
        tag->setPlaceholderText(WidgetConfigForm::tr("Work"));
        tagLayout->addWidget(tag, 1);
        auto* menuButton = new QToolButton;
        menuButton->setObjectName(s("tagsMenu"));
        menuButton->setText(WidgetConfigForm::tr("Tags"));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        menuButton->setMinimumWidth(64);
        auto* menu = new QMenu(menuButton);
        menuButton->setMenu(menu);
        tagLayout->addWidget(menuButton);
        zone->addRow(WidgetConfigForm::tr("Tag"), tagRow);
        // Used twice, for the first filling and as the callback of the later lookup. It clears the
        // menu first, so names do not pile up each time the menu is opened.
        const auto fill = [&form, menu](const QStringList& names) {
            menu->clear();
            for (const QString& name : names) {
                if (name.isEmpty() || name == QLatin1String("None"))
                    continue;
                // Choosing a name writes the configuration and does not touch the text field,
                // which catches up through its refresher. `name` is captured by copy because the
                // action outlives the loop.
                menu->addAction(name, &form,
                                [&form, name] { form.write(s("tag"), ConfigValue(name)); });
            }
        };
        // Gives the menu its first entries from the names at hand, before a lookup has been asked
        // for.
        fill(TagIndex::labelNames());
        // The tags in use are looked for only when the user opens the menu.
        QObject::connect(menu, &QMenu::aboutToShow, menu,
                         [menu, fill] { TagIndex::refreshLabelNames(menu, fill); });
        // textEdited reports only the user's typing, not setText(), and each keystroke is written
        // at once.
        QObject::connect(tag, &QLineEdit::textEdited, &form,
                         [&form](const QString& text) { form.write(s("tag"), ConfigValue(text)); });
        form.addRefresher([&form, tag] {
            const QString value = form.readText(s("tag"));
            // Setting the text moves the cursor to the end. Without this test, typing a letter in
            // the middle of a word would write it, refresh the field and throw the cursor out of
            // place.
            if (tag->text() != value) {
                const QSignalBlocker block(tag);
                tag->setText(value);
            }
        });
        zone->addNote(WidgetConfigForm::tr(
            "Searches your home folder. Dropping a file on the zone adds the tag; "
            "removing it from the zone removes the tag. Files are never moved."));
    }
    // This row and the next are outside the mode checks, so they appear in each mode.
    form.colour(zone, WidgetConfigForm::tr("Color"), s("accentHex"), s("#0A84FF"), false);
    form.folder(zone, WidgetConfigForm::tr("Shows folder"), s("source"), false);

    if (mode == QLatin1String("rules")) {
        FormSection* rules = form.section(
            column, s("Rules"),
            WidgetConfigForm::tr("Zones only show files; they never move them. Drag a file "
                                 "onto any zone to pin it there. Files that match nothing "
                                 "go to the Other Files zone."));
        auto* editor = new FileMatchEditor;
        form.tagControl(editor, s("kinds"));
        rules->addRow(editor);
        QObject::connect(editor, &FileMatchEditor::edited, &form, [&form](const FileMatch& match) {
            QStringList kinds;
            for (FileKind k : match.kinds)
                kinds.append(fileKindName(k));
            // Starts from a copy of the current configuration so that unrelated keys survive, and
            // stores the three values in one write. Three separate writes could let a refresher
            // load a half-changed match into the editor.
            ConfigMap next = form.config();
            next.insert(s("kinds"), ConfigValue(kinds));
            next.insert(s("extensions"), ConfigValue(match.extensions));
            // Taken from the stored text and not from `match`, so an edit here leaves the name
            // filter as it was.
            next.insert(s("nameContains"), ConfigValue(form.readText(s("nameContains"))));
            form.writeConfig(next);
        });
        // The reverse of the handler above: stored names become kinds again. Names that
        // fileKindFromName() does not know are dropped, and repeats count once, so a list with one
        // known name twice and one unknown name gives a single kind.
        form.addRefresher([&form, editor] {
            FileMatch match;
            for (const QString& name : form.readList(s("kinds"))) {
                if (auto k = fileKindFromName(name); k && !match.kinds.contains(*k))
                    match.kinds.append(*k);
            }
            match.extensions = form.readText(s("extensions"));
            match.nameContains = form.readText(s("nameContains"));
            editor->setMatch(match);
        });
        // Read once while building. No refresher is registered for these rows, so they show the
        // list as it stood then, and an empty list gets no section.
        const QStringList pinned = form.readList(s("pinned"));
        if (!pinned.isEmpty()) {
            FormSection* pins = form.section(column, s("Pinned to this zone"));
            for (const QString& path : pinned) {
                auto* row = new QWidget;
                row->setObjectName(s("pinRow"));
                auto* layout = new QHBoxLayout(row);
                layout->setContentsMargins(0, 0, 0, 0);
                // Only the label is shortened; the button's handler keeps the path as stored,
                // since that is what has to match in the list.
                auto* name = new QLabel(UserFolders::abbreviateHome(path));
                // With its width hint ignored, a long path cannot widen the form; the label takes
                // whatever the button leaves.
                name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                layout->addWidget(name, 1);
                auto* release = new QPushButton(WidgetConfigForm::tr("Release"));
                release->setObjectName(s("release"));
                layout->addWidget(release);
                // Reads the list again on each click instead of using `pinned`. With A and B
                // pinned, releasing A stores only B; releasing B then starts from that list.
                // Starting from `pinned` would bring A back.
                QObject::connect(release, &QPushButton::clicked, &form, [&form, path] {
                    form.write(s("pinned"), ConfigValue(ConfigEdits::removingAll(
                                                form.readList(s("pinned")), path)));
                });
                pins->addRow(row);
            }
        }
    }

    FormSection* display = form.section(column, s("Display"));
    // The stored words and the labels are separate lists matched by position: "grid" is stored
    // where the user sees Icons. Only the labels are translated, so a change of language leaves
    // the configuration valid.
    form.segmented(display, WidgetConfigForm::tr("View"), s("view"), {s("grid"), s("list")},
                   {WidgetConfigForm::tr("Icons"), WidgetConfigForm::tr("List")});
    // Values and labels pair up by position here too, so a new sort order needs an entry at the
    // same place in both lists.
    form.picker(
        display, WidgetConfigForm::tr("Sort by"), s("sort"),
        {ConfigValue("name"), ConfigValue("date"), ConfigValue("kind"), ConfigValue("size")},
        {WidgetConfigForm::tr("Name"), WidgetConfigForm::tr("Date"), WidgetConfigForm::tr("Kind"),
         WidgetConfigForm::tr("Size")});
    form.slider(display, WidgetConfigForm::tr("Icon Size"), s("iconSize"), 24, 96, 4);
    form.slider(display, WidgetConfigForm::tr("Icon Spacing"), s("spacing"), 0, 24, 1);
    form.slider(display, WidgetConfigForm::tr("Name Size"), s("labelSize"), 9, 15, 0.5);
    form.toggle(display, WidgetConfigForm::tr("Hide file extensions"), s("hideExtensions"));
    form.toggle(display, WidgetConfigForm::tr("Folders first"), s("foldersFirst"));
    form.toggle(display, WidgetConfigForm::tr("Type tabs (filter by kind)"), s("typeTabs"));
    form.toggle(display, WidgetConfigForm::tr("Roll up when not hovered"), s("autoCollapse"));
    form.toggle(display, WidgetConfigForm::tr("Lock position"), s("locked"));
}
