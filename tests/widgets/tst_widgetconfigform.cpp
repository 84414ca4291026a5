// Configuration forms bound two-way to live widget models.
#include "AppStore.h"
#include "Catalogue.h"
#include "ColourButton.h"
#include "ConfigSchema.h"
#include "FileMatchEditor.h"
#include "FolderField.h"
#include "FormSection.h"
#include "NumberSlider.h"
#include "SegmentedPicker.h"
#include "WidgetConfigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Returns the keys that were added, given another value or removed. From {a:1, b:2} to {b:3, c:4}
// the result is {a, b, c}.
QSet<QString> changedKeys(const ConfigMap& before, const ConfigMap& after)
{
    QSet<QString> keys;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // The contains test is needed because value() returns a default ConfigValue for a missing
        // key, so a new entry equal to that default would otherwise go unnoticed.
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            keys.insert(it.key());
    }
    // Shared keys were compared above, so only removed ones are left to find.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            keys.insert(it.key());
    }
    return keys;
}

// Finds the first widget bound to the key that is not hidden inside the form, or null. isVisibleTo
// ignores whether the form itself is on screen, so the lookup also works on a form that was never
// shown.
QWidget* control(QWidget* form, const QString& key)
{
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->property("configKey").toString() == key && w->isVisibleTo(form))
            return w;
    }
    return nullptr;
}

/// Changes a control the way a user would; false when the control is of no known type.
bool edit(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QTest::keyClicks(e, "x");
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->click();
    } else if (auto* p = qobject_cast<SegmentedPicker*>(w)) {
        // Picks segment 1, or 0 when 1 is already chosen, so the click lands on a segment that is
        // not selected yet.
        p->segment(p->currentIndex() == 1 ? 0 : 1)->click();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
    } else if (auto* n = qobject_cast<NumberSlider*>(w)) {
        // At the maximum a step up would change nothing, so the step goes down instead. The spin
        // box below follows the same rule.
        const bool atEnd = n->slider()->value() == n->slider()->maximum();
        n->slider()->triggerAction(atEnd ? QSlider::SliderSingleStepSub
                                         : QSlider::SliderSingleStepAdd);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        s->stepBy(s->value() < s->maximum() ? 1 : -1);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        QTest::keyClicks(t, "x");
        // The command is taken once typing is finished.
        if (t->property("configKey").toString() == QLatin1String("command"))
            QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
    } else if (auto* b = qobject_cast<ColourButton*>(w)) {
        b->choose(QColor("#123456"));
    } else if (auto* f = qobject_cast<FolderField*>(w)) {
        f->choose(QDir::tempPath());
    } else if (auto* m = qobject_cast<FileMatchEditor*>(w)) {
        m->chip(FileKind::images)->click();
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        d->setDateTime(d->dateTime().addDays(3));
    } else if (w->objectName() == "mode") {
        // Only one button may be clicked. Without the break the loop would go on to the next
        // unchecked button and change the mode again, on a form that the first click may already
        // be rebuilding.
        for (auto* r : w->findChildren<QRadioButton*>()) {
            if (!r->isChecked()) {
                r->click();
                break;
            }
        }
    } else {
        return false;
    }
    return true;
}

} // namespace

// Builds a WidgetConfigForm on a WidgetModel, then works the controls and reads the model, or
// changes the model and reads the controls. Controls are found by object name or by their
// configKey property, so both are part of what the tests rely on. Most tests use a bare model from
// make(); those that follow a value to disk add a widget to the store and read the layout file.
// Where a form replaces its rows or sections, the checks poll with QTRY, while the model is
// compared at once.
class TestWidgetConfigForm final : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Remade by init() before each test and data row, over the one directory that lasts for the
    // whole run, so a layout saved by one test is still on disk for the next. Declared after m_dir
    // so that the store is destroyed before its directory is removed.
    std::unique_ptr<AppStore> m_store;

    // Builds a model holding exactly the given config, with no defaults filled in, and points it
    // at the store. It is not added to the layout; tests that read the saved document use
    // addWidget instead.
    WidgetModelPtr make(WidgetKind kind, ConfigMap config = {})
    {
        WidgetItem item;
        item.kind = kind;
        item.frame = {10, 20, 200, 150};
        item.config = std::move(config);
        auto model = std::make_shared<WidgetModel>(item);
        model->setStore(m_store.get());
        return model;
    }

private Q_SLOTS:
    void init() { m_store = std::make_unique<AppStore>(m_dir.path()); }

    // Lists the config keys that the form of each kind must offer. A missing key fails the test
    // just as an extra one does.
    void everyControlChangesExactlyItsKey_data()
    {
        QTest::addColumn<WidgetKind>("kind");
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<QStringList>("controls");
        // These keys are shared by the zone rows for the default mode and for tag mode, which
        // differ only in kinds against tag.
        const QStringList zoneDisplay{"view",         "sort",           "iconSize",     "spacing",
                                      "labelSize",    "hideExtensions", "foldersFirst", "typeTabs",
                                      "autoCollapse", "locked"};
        const QMap<WidgetKind, QStringList> controls{
            {WidgetKind::clock, {"style", "use24h", "seconds", "showDate", "timezone", "title"}},
            {WidgetKind::calendar, {"mondayFirst"}},
            {WidgetKind::agenda, {"title", "days"}},
            {WidgetKind::systemStats, {"style"}},
            {WidgetKind::weather, {"city", "fahrenheit"}},
            {WidgetKind::notes, {"title", "fontSize"}},
            {WidgetKind::todo, {"title"}},
            {WidgetKind::launcher, {"iconSize", "labels"}},
            {WidgetKind::web, {"url", "zoom", "mobile", "refresh", "css"}},
            {WidgetKind::script, {"title", "command", "interval", "display"}},
            {WidgetKind::timer, {"title", "minutes"}},
            {WidgetKind::photo, {"folder", "interval", "shuffle", "fit"}},
            {WidgetKind::label, {"text", "size", "weight", "align", "colorHex"}},
            {WidgetKind::zone,
             QStringList{"title", "mode", "accentHex", "source", "kinds"} + zoneDisplay},
            {WidgetKind::countdown, {"title", "target"}},
            {WidgetKind::quote, {"size", "quotes"}},
            {WidgetKind::reminders, {"title"}},
            {WidgetKind::crypto, {"title", "coins", "currency"}},
            {WidgetKind::network, {"history"}},
        };
        for (WidgetKind kind : allWidgetKinds()) {
            if (kind == WidgetKind::shortcuts)
                continue; // its toggles come from a command; see shortcutsListsNamesInOrder
            // A kind absent from the map gets an empty list from value(), so a form that gains
            // keyed controls fails here until its keys are listed.
            QTest::newRow(qPrintable(widgetKindName(kind)))
                << kind << ConfigMap{} << controls.value(kind);
        }
        QTest::newRow("zone in tag mode")
            << WidgetKind::zone << ConfigMap{{"mode", ConfigValue("tag")}}
            << QStringList{"title", "mode", "tag", "accentHex", "source"} + zoneDisplay;
        // Starts from a stored colour, where the plain label row starts with the key absent.
        QTest::newRow("label with a colour")
            << WidgetKind::label << ConfigMap{{"colorHex", ConfigValue("#FF0000")}}
            << controls.value(WidgetKind::label);
    }
    // Edits the controls one after another on the same model and checks after each that only the
    // expected keys moved. The edits add up, so every comparison uses a snapshot taken just
    // before, not the starting config.
    void everyControlChangesExactlyItsKey()
    {
        QFETCH(WidgetKind, kind);
        QFETCH(ConfigMap, config);
        auto model = make(kind, config);
        WidgetConfigForm form(model);
        form.show();
        QVERIFY(!form.sectionTitles().isEmpty());
        QCOMPARE(model->config(), config); // showing writes nothing

        QStringList keys;
        // Hidden widgets count here too, and a key carried by several widgets is kept once.
        for (QWidget* w : form.findChildren<QWidget*>()) {
            const QString key = w->property("configKey").toString();
            if (!key.isEmpty() && !keys.contains(key))
                keys.append(key);
        }
        QFETCH(QStringList, controls);
        // Only a copy is sorted for the comparison; the edits below follow the order in which the
        // form holds its controls.
        QStringList sortedKeys = keys;
        sortedKeys.sort();
        controls.sort();
        QCOMPARE(sortedKeys, controls);
        for (const QString& key : keys) {
            if (key == "mode")
                continue; // last: it rebuilds the form
            QWidget* w = control(&form, key);
            QVERIFY2(w, qPrintable(key));
            const ConfigMap before = model->config();
            QVERIFY2(edit(w), qPrintable(key));
            QSet<QString> expected{key};
            // Editing a command in the form also approves it, so two keys change together.
            if (key == "command")
                expected.insert("approvedCommand");
            // One click on a file kind writes all three matching rules, so the two the user did
            // not touch appear in the config as well.
            if (key == "kinds")
                expected = {"kinds", "extensions", "nameContains"};
            QCOMPARE(changedKeys(before, model->config()), expected);
        }
        if (keys.contains("mode")) {
            // Taken after the loop, because switching the mode replaces controls that the
            // remaining keys would still need. The switch itself may write nothing but the mode.
            const ConfigMap before = model->config();
            QVERIFY(edit(control(&form, "mode")));
            QCOMPARE(changedKeys(before, model->config()), QSet<QString>{"mode"});
        }
    }

    // The titles are compared in order. Pinned files add a section of their own in the default
    // zone mode, while the same pins in shelf mode add none.
    void sectionsAndHelp_data()
    {
        QTest::addColumn<WidgetKind>("kind");
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("clock") << WidgetKind::clock << ConfigMap{} << QStringList{"Clock"};
        QTest::newRow("launcher") << WidgetKind::launcher << ConfigMap{}
                                  << QStringList{"Apps", "Display"};
        QTest::newRow("zone rules")
            << WidgetKind::zone << ConfigMap{} << QStringList{"Zone", "Rules", "Display"};
        QTest::newRow("zone rules with pins")
            << WidgetKind::zone << ConfigMap{{"pinned", ConfigValue(QStringList{"/tmp/a"})}}
            << QStringList{"Zone", "Rules", "Pinned to this zone", "Display"};
        QTest::newRow("zone shelf with pins")
            << WidgetKind::zone
            << ConfigMap{{"mode", ConfigValue("shelf")},
                         {"pinned", ConfigValue(QStringList{"/tmp/a"})}}
            << QStringList{"Zone", "Display"};
        QTest::newRow("battery") << WidgetKind::battery << ConfigMap{} << QStringList{"Battery"};
        QTest::newRow("notes") << WidgetKind::notes << ConfigMap{} << QStringList{"Note"};
    }
    void sectionsAndHelp()
    {
        QFETCH(WidgetKind, kind);
        QFETCH(ConfigMap, config);
        QFETCH(QStringList, sections);
        WidgetConfigForm form(make(kind, config));
        QCOMPARE(form.sectionTitles(), sections);
    }

    // A value of the wrong type is shown as the default but stays in the config until its own
    // control is used. Here style holds a number and seconds holds text.
    void wrongTypeShowsDefaultAndIsKept()
    {
        const ConfigMap stored{{"style", ConfigValue(7)}, {"seconds", ConfigValue("yes")}};
        auto model = make(WidgetKind::clock, stored);
        WidgetConfigForm form(model);
        auto* style = form.findChild<SegmentedPicker*>("style");
        QCOMPARE(style->currentIndex(), 0); // "Digital"
        QVERIFY(!form.findChild<QCheckBox*>("seconds")->isChecked());
        // An edit to another key must not write back the defaults that the form shows for style
        // and seconds.
        form.findChild<QCheckBox*>("showDate")->click();
        QCOMPARE(model->config().value("style"), ConfigValue(7));
        QCOMPARE(model->config().value("seconds"), ConfigValue("yes"));
        // Using the control itself does replace the odd value: 7 becomes "analog".
        style->segment(2)->click();
        QCOMPARE(model->config().value("style"), ConfigValue("analog"));
    }

    // Takes the same rule through the disk: the wrong value must survive a save, a load into a new
    // store, an edit to another key and a second save.
    void wrongTypeInTheDocumentSurvivesOtherEdits()
    {
        m_store->load();
        const WidgetModelPtr clock = m_store->addWidget(*Catalogue::preset("clock.digital"));
        const QUuid id = clock->id();
        clock->setValue("style", ConfigValue(7));
        // Without the flush the new store could read the layout before the change to style had
        // been written.
        m_store->flush();

        // A fresh store reads the document as a new launch would.
        m_store = std::make_unique<AppStore>(m_dir.path());
        m_store->load();
        const WidgetModelPtr loaded = m_store->model(id);
        QVERIFY(loaded);
        QCOMPARE(loaded->config().value("style"), ConfigValue(7));
        WidgetConfigForm form(loaded);
        QCOMPARE(form.findChild<SegmentedPicker*>("style")->currentIndex(), 0);
        form.findChild<QCheckBox*>("seconds")->click();
        m_store->flush();
        QFile file(m_store->layoutPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        // The raw text is searched, so 7 must still be a number and not "7". The match also
        // depends on the writer putting one space after the colon.
        QVERIFY(saved.contains("\"style\": 7"));
        QVERIFY(saved.contains("\"seconds\": true"));
    }

    // A size beyond the slider's range is shown as the end of the range, 160, but the stored 1000
    // is not cut down by being shown.
    void labelSizeSliderShowsItsEnd()
    {
        auto model = make(WidgetKind::label, {{"size", ConfigValue(1000)}});
        WidgetConfigForm form(model);
        auto* size = form.findChild<NumberSlider*>("size");
        QCOMPARE(size->value(), 160.0);
        QCOMPARE(size->valueText(), QString("160"));
        QCOMPARE(model->config().value("size"), ConfigValue(1000));
    }

    // The other direction of the binding: writes to the model appear in a form that is already
    // open. The controls are looked up after the writes, so none is held across an update.
    void modelChangesReachTheControls()
    {
        auto model = make(WidgetKind::notes);
        WidgetConfigForm form(model);
        model->setText("title", "Groceries");
        model->setNumber("fontSize", 22);
        QCOMPARE(form.findChild<QLineEdit*>("title")->text(), QString("Groceries"));
        QCOMPARE(form.findChild<NumberSlider*>("fontSize")->value(), 22.0);
    }

    void scriptCommandIsApprovedInTheSameWrite()
    {
        auto model = make(WidgetKind::script, {{"command", ConfigValue("date")}});
        WidgetConfigForm form(model);
        int writes = 0;
        // Counts change signals rather than keys. Writing the command and its approval separately
        // would give 2, with a moment in between when the two differ.
        connect(model.get(), &WidgetModel::configChanged, this, [&] { ++writes; });
        auto* command = form.findChild<QPlainTextEdit*>("command");
        // A new editor has its cursor at the start, where the typed letter would give "sdate"
        // instead of "dates".
        command->moveCursor(QTextCursor::End);
        QTest::keyClick(command, 's');
        QCOMPARE(writes, 0); // never on a keystroke
        QTest::keyClick(command, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(writes, 1);
        QCOMPARE(model->config().value("command"), ConfigValue("dates"));
        QCOMPARE(model->config().value("approvedCommand"), ConfigValue("dates"));
    }

    // The text maps to the list line by line, so a cleared editor stores one empty line, [""], and
    // not an empty list.
    void quotesKeepEmptyLines()
    {
        auto model = make(WidgetKind::quote, {{"quotes", ConfigValue(QStringList{"a", "b"})}});
        WidgetConfigForm form(model);
        auto* quotes = form.findChild<QPlainTextEdit*>("quotes");
        QCOMPARE(quotes->toPlainText(), QString("a\nb"));
        quotes->clear();
        QCOMPARE(model->config().value("quotes"), ConfigValue(QStringList{""}));
    }

    // A link is stored as name and address joined by a bar. An entry without an address, such as
    // "x|", is shown whole in the name field and stays unchanged while other rows are edited.
    void linkRows()
    {
        auto model =
            make(WidgetKind::links, {{"links", ConfigValue(QStringList{"Mail|mailto:", "x|"})}});
        WidgetConfigForm form(model);
        auto names = form.findChildren<QLineEdit*>("linkName");
        QCOMPARE(names.size(), 2);
        QCOMPARE(names[1]->text(), QString("x|"));
        QTest::keyClicks(names[0], "!");
        QCOMPARE(model->list("links"), (QStringList{"Mail!|mailto:", "x|"}));
        form.findChild<QPushButton*>("addLink")->click();
        QCOMPARE(model->list("links").last(), QString("New|https://"));
        // The model has the new link at once, but the row for it may appear only after events have
        // run, hence the polling. The rows are then searched again, since earlier pointers may
        // belong to replaced widgets.
        QTRY_COMPARE(form.findChildren<QLineEdit*>("linkName").size(), 3);
        form.findChildren<QToolButton*>("removeLink").first()->click();
        QCOMPARE(model->list("links"), (QStringList{"x|", "New|https://"}));
    }

    // Removal goes by value, not by position: three entries of which two are equal leave one after
    // a single click.
    void launcherRowsRemoveEveryEqualEntry()
    {
        const QStringList apps{"/usr/share/applications/a.desktop", "/opt/b.desktop",
                               "/usr/share/applications/a.desktop"};
        auto model = make(WidgetKind::launcher, {{"apps", ConfigValue(apps)}});
        WidgetConfigForm form(model);
        QCOMPARE(form.findChildren<QWidget*>("appRow").size(), 3);
        // The row's last label shows the file name without its folder and .desktop ending.
        QCOMPARE(
            form.findChildren<QWidget*>("appRow").first()->findChildren<QLabel*>().last()->text(),
            QString("a"));
        form.findChildren<QToolButton*>("removeApp").first()->click();
        QCOMPARE(model->list("apps"), QStringList{"/opt/b.desktop"});
        QTRY_COMPARE(form.findChildren<QWidget*>("appRow").size(), 1);
        QVERIFY(form.findChild<QPushButton*>("addApps"));
    }

    void zoneRowsFollowTheMode()
    {
        auto model =
            make(WidgetKind::zone, {{"pinned", ConfigValue(QStringList{"/a", "/b", "/a"})}});
        WidgetConfigForm form(model);
        // Title and accent are defaults shown by the form; the check below confirms that the
        // accent was not stored just because it is displayed.
        QCOMPARE(form.findChild<QLineEdit*>("title")->text(), QString("Zone"));
        QCOMPARE(form.findChild<ColourButton*>("accentHex")->colour(), QString("#0A84FF"));
        QVERIFY(!model->config().contains("accentHex"));
        const auto releases = form.findChildren<QPushButton*>("release");
        QCOMPARE(releases.size(), 3);
        releases.first()->click();
        // Releasing "/a" drops both of its entries, so one click takes the list from three to one.
        QCOMPARE(model->list("pinned"), QStringList{"/b"});
        form.findChild<QRadioButton*>("mode-tag")->click();
        // The tag field exists only once the form has been rebuilt for the new mode, which may
        // happen after the click has returned.
        QTRY_VERIFY(form.findChild<QLineEdit*>("tag"));
        QCOMPARE(form.sectionTitles(), (QStringList{"Zone", "Display"}));
        // The source is stored with the home folder expanded.
        form.findChild<FolderField*>("source")->choose(QDir::homePath() + "/Work");
        QCOMPARE(model->text("source"), QDir::homePath() + "/Work");
        QCOMPARE(form.findChild<FolderField*>("source")->shownText(), QString("~/Work"));
    }

    // The photo folder is stored in the short form with a tilde, unlike a zone's source, which is
    // stored in full and only shortened for display.
    void photoFolderStoredWithTilde()
    {
        auto model = make(WidgetKind::photo);
        WidgetConfigForm form(model);
        form.findChild<FolderField*>("folder")->choose(QDir::homePath() + "/Pictures/Trips");
        QCOMPARE(model->text("folder"), QString("~/Pictures/Trips"));
        QCOMPARE(form.findChild<FolderField*>("folder")->shownText(), QString("~/Pictures/Trips"));
    }

    void labelColourAuto()
    {
        auto model = make(WidgetKind::label);
        WidgetConfigForm form(model);
        auto* colour = form.findChild<ColourButton*>("colorHex");
        auto* automatic = form.findChild<QPushButton*>("colorHex-auto");
        QCOMPARE(colour->colour(), QString("#FFFFFF"));
        // The form is never shown, so isVisible would be false for every control; isHidden tells
        // whether the button itself was hidden.
        QVERIFY(automatic->isHidden());
        colour->choose(QColor(255, 0, 128));
        QCOMPARE(model->text("colorHex"), QString("#FF0080"));
        QVERIFY(!automatic->isHidden());
        automatic->click();
        // Automatic means that the key is absent. The button removes it rather than storing the
        // white that the form shows for an unset colour.
        QVERIFY(!model->config().contains("colorHex"));
    }

    void shortcutsListsNamesInOrder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("names");
        // The doubled backslashes leave \n for the shell's printf to expand. The blank line is
        // dropped and the names come out sorted: Alpha, beta, gamma.
        QTest::newRow("names") << "printf 'beta\\n\\nAlpha\\ngamma\\n'"
                               << QStringList{"Alpha", "beta", "gamma"};
        QTest::newRow("none") << "true" << QStringList{};
        // Output from a command that exits with an error is ignored, so "oops" must not become a
        // name.
        QTest::newRow("failing") << "echo oops; exit 3" << QStringList{};
    }
    void shortcutsListsNamesInOrder()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, names);
        // The command is static, so it has to be set before the form is built, and is cleared at
        // the end so that later forms do not run it.
        WidgetConfigForm::setShortcutsListCommand(ProgramCall{"/bin/sh", {"-c", command}, {}});
        auto model = make(WidgetKind::shortcuts,
                          {{"shortcuts", ConfigValue(QStringList{"gamma", "gamma"})}});
        WidgetConfigForm form(model);
        // The progress row is there as soon as the constructor returns, so the form does not wait
        // for the command to finish.
        QVERIFY(form.findChild<QWidget*>("shortcutsProgress"));
        QTRY_VERIFY(form.shortcutsLoaded());
        QTRY_VERIFY(!form.findChild<QWidget*>("shortcutsProgress"));
        const auto boxes = form.findChildren<QCheckBox*>("shortcut");
        QStringList shown;
        for (auto* b : boxes)
            shown.append(b->text());
        QCOMPARE(shown, names);
        QCOMPARE(bool(form.findChild<QLabel*>("noShortcuts")), names.isEmpty());
        if (!names.isEmpty()) {
            // Box 2 is gamma, which is stored twice. Ticking Alpha appends it and leaves the
            // duplicate alone; unticking gamma removes both copies.
            QVERIFY(boxes[2]->isChecked());
            boxes[0]->click();
            QCOMPARE(model->list("shortcuts"), (QStringList{"gamma", "gamma", "Alpha"}));
            boxes[2]->click();
            QCOMPARE(model->list("shortcuts"), QStringList{"Alpha"});
        }
        WidgetConfigForm::setShortcutsListCommand(std::nullopt);
    }

    void anEditReachesTheSavedDocument()
    {
        m_store->load();
        const WidgetModelPtr clock = m_store->addWidget(*Catalogue::preset("clock.digital"));
        // Writes out the new widget first, so that the pending save seen below comes from the
        // click.
        m_store->flush();
        WidgetConfigForm form(clock);
        form.findChild<QCheckBox*>("seconds")->click();
        QVERIFY(m_store->hasPendingSave());
        // Reads the file anew on each call and returns the widget's stored seconds, looking
        // through the profiles first and then a widget list at the root. A file that cannot be
        // opened or a widget not found gives a null value, which differs from true and so keeps
        // the polling going.
        const auto savedSeconds = [&]() -> QJsonValue {
            QFile file(m_store->layoutPath());
            if (!file.open(QIODevice::ReadOnly))
                return {};
            const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
            for (const QJsonValue& p : root.value("profiles").toArray()) {
                for (const QJsonValue& w : p.toObject().value("widgets").toArray()) {
                    if (QUuid(w.toObject().value("id").toString()) == clock->id())
                        return w.toObject().value("config").toObject().value("seconds");
                }
            }
            for (const QJsonValue& w : root.value("widgets").toArray()) {
                if (QUuid(w.toObject().value("id").toString()) == clock->id())
                    return w.toObject().value("config").toObject().value("seconds");
            }
            return {};
        };
        // No flush is called here: the store has to write the change by itself before the polling
        // times out.
        QTRY_COMPARE(savedSeconds(), QJsonValue(true));
    }
};

QTEST_MAIN(TestWidgetConfigForm)
#include "tst_widgetconfigform.moc"
