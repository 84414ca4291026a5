// Reading, repairing, migrating and writing the settings document.
#include "Migration.h"
#include "SettingsCodec.h"
#include "WidgetRepair.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

namespace {
// JSON fixtures are written with single quotes, which keeps them readable in C++.
QByteArray json(const char* text) { return QByteArray(text).replace('\'', '"'); }

// Stops the whole program on a failure, since QVERIFY cannot leave a function that returns a
// value. Use it only for input that must decode; notADocumentFails() calls the codec directly.
AppSettings decodeOk(const QByteArray& bytes)
{
    auto result = SettingsCodec::decode(bytes);
    if (!result)
        qFatal("decode failed: %s", qPrintable(result.error()));
    return result.value();
}

// Expects a complete JSON array that already has double quotes: json() is applied to the text in
// front of it, not to the argument. The profile has a valid id, so the tests built on it are about
// widgets alone.
QByteArray documentWithWidgets(const QByteArray& widgetsJson)
{
    return json("{'profiles':[{'id':'6F9619FF-8B86-D011-B42D-00CF4FC964FF','name':'P','widgets':")
           + widgetsJson + "}]}";
}
} // namespace

class TestSettingsCodec final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyObjectIsFreshDefaults()
    {
        // Equality with a default-constructed AppSettings covers every compared field at once, so
        // a new field whose reading fallback differs from its initial value would show here.
        QCOMPARE(decodeOk("{}"), AppSettings());
    }

    void notADocumentFails_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << json("not json at all");
        // This row and the next are valid JSON but not an object at the top level, which must fail
        // and not yield defaults as "{}" does.
        QTest::newRow("array") << json("[1,2,3]");
        QTest::newRow("string") << json("\"x\"");
        QTest::newRow("truncated") << json("{\"theme\": {\"name\": \"Gl");
        // Nesting this deep has to come back as an error and must not exhaust the stack.
        QTest::newRow("deep nesting") << QByteArray(100000, '[') + QByteArray(100000, ']');
        // Built with an explicit length, because a C string would end at its first NUL byte.
        QTest::newRow("nul bytes") << QByteArray(64, '\0');
    }
    void notADocumentFails()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!SettingsCodec::decode(bytes).ok());
    }

    void keysFallBackOneByOne()
    {
        // Two good values, snapToGrid and allowNetwork, stand between bad ones to show that a
        // wrong type costs only its own key.
        const AppSettings s = decodeOk(json("{'theme':'dark','gridSize':'big','snapToGrid':false,"
"            'onboarded':1,'allowNetwork':false,'migrationVersion':1.5,'rules':{'x':1},"
"            'activeProfileID':'nope','hotkeysEnabled':null}"));
        QCOMPARE(s.theme, Theme());
        QCOMPARE(s.gridSize, 10.0);
        QCOMPARE(s.snapToGrid, false);
        // The number 1 is not accepted as true, so the default stays.
        QCOMPARE(s.onboarded, false);
        QCOMPARE(s.allowNetwork, false);
        // A version that is not a whole number becomes 0 and is not cut down to 1, so migrate()
        // would run both of its steps on such a document.
        QCOMPARE(s.migrationVersion, 0);
        QVERIFY(s.rules.isEmpty());
        // Text that is no UUID leaves the optional empty, as if the key were absent.
        QVERIFY(!s.activeProfileID);
        QCOMPARE(s.hotkeysEnabled, true);
    }

    void themeKeysReadOnTheirOwn()
    {
        const AppSettings s = decodeOk(json("{'theme':{'name':'Mine','material':'velvet',"
"            'tintHex':'#112233','cornerRadius':9,'font':'mono','appearance':'auto','shadow':'yes'}}"));
        QCOMPARE(s.theme.name, QStringLiteral("Mine"));
        // "velvet" is no known material, so this key alone falls back to glass while the name
        // before it and the tint after it are read.
        QCOMPARE(s.theme.material, MaterialStyle::glass);
        QCOMPARE(s.theme.tintHex, QStringLiteral("#112233"));
        QCOMPARE(s.theme.cornerRadius, 9.0);
        QCOMPARE(s.theme.font, FontStyle::mono);
        QCOMPARE(s.theme.appearance, AppearanceMode::automatic);
        // The string "yes" is not a bool, so the default remains.
        QCOMPARE(s.theme.shadow, true);
    }

    void unreadableWidgetsAreDropped()
    {
        // Four of the six entries are lost, each for its own reason: an unknown kind, a width that
        // is not a number, no frame at all, and a value that is not an object. The readable ones
        // keep their order.
        const AppSettings s = decodeOk(documentWithWidgets(json("["
"            {'kind':'clock','frame':{'x':1,'y':2,'w':200,'h':100}},"
"            {'kind':'hologram','frame':{'x':1,'y':2,'w':200,'h':100}},"
"            {'kind':'notes','frame':{'x':1,'y':2,'w':'wide','h':100}},"
"            {'kind':'notes'},"
"            7,"
"            {'kind':'calendar','frame':{'x':5,'y':6,'w':200,'h':200}}]")));
        QCOMPARE(s.profiles.size(), 1);
        const auto& widgets = s.profiles[0].widgets;
        QCOMPARE(widgets.size(), 2);
        QCOMPARE(widgets[0].kind, WidgetKind::clock);
        QCOMPARE(widgets[1].kind, WidgetKind::calendar);
    }

    void oneBadConfigEntryCostsOnlyThatKey()
    {
        const AppSettings s = decodeOk(documentWithWidgets(json("["
"            {'kind':'notes','frame':{'x':10,'y':20,'w':200,'h':150},"
"             'config':{'text':'keep?','bad':null},'hidden':true},"
"            {'kind':'notes','frame':{'x':10,'y':20,'w':200,'h':150},"
"             'config':{'list':['a',1],'obj':{'k':1},'text':'mine'}},"
"            {'kind':'notes','frame':{'x':10,'y':20,'w':200,'h':150},"
"             'config':{'a':true,'b':2.5,'c':'s','d':['x','y'],'e':[]}}]")));
        const auto& w = s.profiles[0].widgets;
        // The null entry is left out, and the hidden key that follows the configuration is still
        // read.
        QCOMPARE(w[0].config, (ConfigMap{{"text", "keep?"}}));
        QCOMPARE(w[0].frame, (CodableRect{10, 20, 200, 150}));
        QCOMPARE(w[0].hidden, true);
        // A list with anything but strings in it is dropped whole and not trimmed to its readable
        // items; an object is no valid value either.
        QCOMPARE(w[1].config, (ConfigMap{{"text", "mine"}}));
        QCOMPARE(w[2].config.size(), 5);
        QCOMPARE(w[2].config.value("d"), ConfigValue(QStringList{"x", "y"}));
        // An empty list is a value in its own right and must not be confused with a missing key.
        QCOMPARE(w[2].config.value("e"), ConfigValue(QStringList{}));
    }

    void nonFiniteConfigNumbersAreNeverWritten()
    {
        // Even a value that reaches the document past the typed writes stays out of the file,
        // and the rest of the widget's configuration comes back.
        AppSettings s;
        Profile p;
        p.name = "Home";
        WidgetItem item;
        item.kind = WidgetKind::notes;
        item.frame = {0, 0, 200, 150};
        item.config = {{"text", "my note"},
                       {"nan", std::numeric_limits<double>::quiet_NaN()},
                       {"inf", std::numeric_limits<double>::infinity()}};
        p.widgets = {item};
        s.profiles = {p};
        const QByteArray bytes = SettingsCodec::encode(s);
        // Qt's JSON writer turns a non-finite number into null, so finding no null means that the
        // two keys were left out and not written empty.
        QVERIFY(!bytes.contains("null"));
        const AppSettings back = decodeOk(bytes);
        QCOMPARE(back.profiles[0].widgets[0].config, (ConfigMap{{"text", "my note"}}));
    }

    void unreadableProfilesAndRulesAreDropped()
    {
        // Rules are read more strictly than profiles. A profile needs only to be an object, and
        // gaps in it are filled; a rule without an id or with an unknown file kind is dropped
        // whole, so no rule survives with a different match from the one written.
        const AppSettings s = decodeOk(json("{"
"            'profiles':[5, {'name':'Kept'}, 'x'],"
"            'rules':["
"              {'id':'6F9619FF-8B86-D011-B42D-00CF4FC964FF','name':'ok','enabled':true,"
"               'sourcePath':'~/Downloads','destinationPath':'~/Pictures',"
"               'match':{'kinds':['images'],'extensions':'','nameContains':''}},"
"              {'id':'6F9619FF-8B86-D011-B42D-00CF4FC964FE','name':'bad kind','enabled':true,"
"               'sourcePath':'a','destinationPath':'b',"
"               'match':{'kinds':['holograms'],'extensions':'','nameContains':''}},"
"              {'name':'no id','enabled':true,'sourcePath':'a','destinationPath':'b',"
"               'match':{'kinds':[],'extensions':'','nameContains':''}}]}"));
        QCOMPARE(s.profiles.size(), 1);
        QCOMPARE(s.profiles[0].name, QStringLiteral("Kept"));
        QCOMPARE(s.profiles[0].symbol, QStringLiteral("rectangle.3.group"));
        // The kept profile had no id in the file, so it is given a new one while reading.
        QVERIFY(!s.profiles[0].id.isNull());
        QCOMPARE(s.rules.size(), 1);
        QCOMPARE(s.rules[0].name, QStringLiteral("ok"));
        QCOMPARE(s.rules[0].match.kinds, QList<FileKind>{FileKind::images});
    }

    void repair_data()
    {
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<int>("kind");
        QTest::addColumn<CodableRect>("frame");
        QTest::addColumn<CodableRect>("expected");
        // The kind is passed through an int column, and repair() casts it back.
        auto row = [](const char* name, WidgetKind k, CodableRect in, CodableRect out) {
            QTest::newRow(name) << int(k) << in << out;
        };
        // The size is raised to the minimum for the kind, 160 by 38 for a zone, while a valid
        // origin stays where it is.
        row("zone too small", WidgetKind::zone, {5, 6, 10, 10}, {5, 6, 160, 38});
        row("too wide", WidgetKind::notes, {5, 6, 9000, 200}, {5, 6, 4000, 200});
        // An origin out of range moves to 100, 100, but the size is still clamped on its own: 50
        // rises to the clock's minimum of 120 and 5000 falls to 4000.
        row("far away keeps repaired size", WidgetKind::clock, {250000, 6, 50, 5000},
            {100, 100, 120, 4000});
        row("non-finite width", WidgetKind::notes, {5, 6, inf, 200}, {100, 100, 300, 200});
        // One non-finite number anywhere gives up the whole frame, so the sound size of 100 by 50
        // is replaced too.
        row("nan origin", WidgetKind::label, {nan, 6, 100, 50}, {100, 100, 300, 200});
        // 99999 either way is still within range, so only the size changes, to the label's minimum
        // of 80 by 38.
        row("label minimum", WidgetKind::label, {-99999, 99999, 1, 1}, {-99999, 99999, 80, 38});
        // The limit itself is already out of range: x = 100000 resets the origin, whereas the size
        // needs no repair.
        row("at the limit", WidgetKind::gpu, {100000, 0, 300, 300}, {100, 100, 300, 300});
        row("negative size", WidgetKind::battery, {0, 0, -50, -50}, {0, 0, 120, 90});
    }
    void repair()
    {
        QFETCH(int, kind);
        QFETCH(CodableRect, frame);
        QFETCH(CodableRect, expected);
        WidgetItem item;
        item.kind = static_cast<WidgetKind>(kind);
        item.frame = frame;
        QCOMPARE(repairWidget(item).frame, expected);
    }

    void displayFramesAreBounded()
    {
        WidgetItem item;
        // The zero-padded numbers make the map's key order the same as the counting order, from
        // sig-00 to sig-19.
        for (int i = 0; i < 20; ++i)
            item.displayFrames.insert(QStringLiteral("sig-%1").arg(i, 2, 10, QChar('0')),
                                      {0, 0, 100, 100});
        // The names sig-00a to sig-00c sort directly after sig-00. If one of these bad frames were
        // kept, it would take one of the 16 places and the last key would no longer be sig-15.
        // They fail by a width of 19, a NaN height and an origin at the limit.
        item.displayFrames.insert(QStringLiteral("sig-00a"), {0, 0, 19, 100});
        item.displayFrames.insert(QStringLiteral("sig-00b"), {0, 0, 100, std::nan("")});
        item.displayFrames.insert(QString(2001, 'x'), {0, 0, 100, 100});
        item.displayFrames.insert(QStringLiteral("sig-00c"), {100000, 0, 100, 100});
        const WidgetItem repaired = repairWidget(item);
        // Of the 20 good entries the first 16 in key order stay, and sig-16 to sig-19 are cut.
        QCOMPARE(repaired.displayFrames.size(), 16);
        QCOMPARE(repaired.displayFrames.firstKey(), QStringLiteral("sig-00"));
        QCOMPARE(repaired.displayFrames.lastKey(), QStringLiteral("sig-15"));
    }

    void nonFiniteFramesSurviveAWriteAndRead()
    {
        // JSON has no infinity; what we write for it must not cost the user the widget.
        AppSettings s;
        Profile p;
        WidgetItem item;
        item.kind = WidgetKind::notes;
        item.frame = {10, 10, std::numeric_limits<double>::infinity(), 200};
        p.widgets = {item};
        s.profiles = {p};
        const AppSettings back = decodeOk(SettingsCodec::encode(s));
        // A width that is not a number costs a widget its place in unreadableWidgetsAreDropped();
        // a width of infinity that we wrote ourselves must not.
        QCOMPARE(back.profiles[0].widgets.size(), 1);
        // This is the frame that repair gives for any non-finite number, so the valid origin of
        // 10, 10 is given up as well.
        QCOMPARE(back.profiles[0].widgets[0].frame, (CodableRect{100, 100, 300, 200}));
    }

    void roundTrip()
    {
        AppSettings s;
        // Needs at least seven built-in themes, since at() requires a valid index.
        s.theme = builtInThemes().at(6);
        s.gridSize = 16;
        s.onboarded = true;
        s.migrationVersion = 2;
        Profile p;
        // The check mark lies outside ASCII and shows that text comes back intact through the
        // encoded bytes.
        p.name = QStringLiteral("Work ✓");
        WidgetItem a;
        a.kind = WidgetKind::zone;
        a.frame = {30.5, -40, 340, 230};
        // One entry for each kind of configuration value: text, list, number and bool.
        a.config = {{"title", "Docs"}, {"kinds", QStringList{"pdfs"}}, {"iconSize", 52}, {"x", true}};
        a.displayFrames = {{"sig", {1, 2, 300, 200}}};
        a.hidden = true;
        // The lists hold copies, so each record has to be filled in before it is put into its
        // parent.
        p.widgets = {a};
        s.profiles = {p};
        s.activeProfileID = p.id;
        OrganizerRule r;
        r.name = QStringLiteral("Screens");
        r.match.kinds = {FileKind::screenshots, FileKind::images};
        s.rules = {r};
        // Exact equality holds only while the values above lie within the repair limits. A zone
        // narrower than 160, for example, would come back changed.
        QCOMPARE(decodeOk(SettingsCodec::encode(s)), s);
    }

    void writtenForm()
    {
        AppSettings s;
        Profile p;
        // Given in lower case on purpose: the check below expects the id in upper case and without
        // braces.
        p.id = QUuid(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff"));
        s.profiles = {p};
        const QByteArray bytes = SettingsCodec::encode(s);
        // An unset id is left out altogether and not written as null.
        QVERIFY(!bytes.contains("activeProfileID"));
        QVERIFY(bytes.contains("\"6F9619FF-8B86-D011-B42D-00CF4FC964FF\""));
        // Pins the layout of the file as well as its content: one key per line, indented by four
        // spaces.
        QVERIFY(bytes.contains("\n    \"allowNetwork\": true,\n"));
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        // Every top-level key, in ascending order.
        const QJsonObject o = QJsonDocument::fromJson(bytes).object();
        // Counts the keys without activeProfileID, which is not set yet. A new setting changes
        // this number.
        QCOMPARE(o.keys().size(), 14);
        qsizetype last = -1;
        // keys() returns the names in ascending order, so each must be found further on in the
        // text than the one before it.
        for (const QString& key : o.keys()) {
            const qsizetype at = bytes.indexOf("\"" + key.toUtf8() + "\":");
            QVERIFY2(at > last, qPrintable(key));
            last = at;
        }
        s.activeProfileID = p.id;
        QVERIFY(SettingsCodec::encode(s).contains("\"activeProfileID\": \"6F9619FF"));
    }

    void migration()
    {
        // The widgets are used by index below: two zones that differ only in mode, then scripts
        // with a text command, a command that is a number, and an approval without any command.
        const AppSettings s = decodeOk(documentWithWidgets(json("["
"            {'kind':'zone','frame':{'x':0,'y':0,'w':300,'h':200},'config':{'title':'Inbox','mode':'unsorted'}},"
"            {'kind':'zone','frame':{'x':0,'y':0,'w':300,'h':200},'config':{'title':'Inbox','mode':'rules'}},"
"            {'kind':'script','frame':{'x':0,'y':0,'w':300,'h':200},'config':{'command':'date'}},"
"            {'kind':'script','frame':{'x':0,'y':0,'w':300,'h':200},'config':{'command':5}},"
"            {'kind':'script','frame':{'x':0,'y':0,'w':300,'h':200},'config':{'approvedCommand':'rm -rf ~'}}]")));
        const AppSettings m = migrate(s);
        QCOMPARE(m.migrationVersion, 2);
        const auto& w = m.profiles[0].widgets;
        // Step 1 renames the zone only when the title and the mode both match. The rules zone with
        // the same title keeps it.
        QCOMPARE(w[0].config.value("title"), ConfigValue("Other Files"));
        QCOMPARE(w[1].config.value("title"), ConfigValue("Inbox"));
        QCOMPARE(w[2].config.value("approvedCommand"), ConfigValue("date"));
        // The command is copied as it stands, whatever its type, so approval and command are equal
        // afterwards.
        QCOMPARE(w[3].config.value("approvedCommand"), ConfigValue(5));
        // With no command to copy, the approval found in the file is removed, so it cannot apply
        // to a command entered later.
        QVERIFY(!w[4].config.contains("approvedCommand"));

        AppSettings current = s;
        current.migrationVersion = 2;
        // Nothing changes at version 2, not even the approval without a command that step 2 would
        // have removed.
        QCOMPARE(migrate(current), current);
        // Step 2 alone runs on a version-1 document; step 1 does not.
        AppSettings one = s;
        one.migrationVersion = 1;
        const AppSettings m1 = migrate(one);
        QCOMPARE(m1.profiles[0].widgets[0].config.value("title"), ConfigValue("Inbox"));
        QCOMPARE(m1.profiles[0].widgets[2].config.value("approvedCommand"), ConfigValue("date"));
    }

    void wrongTypesEverywhere()
    {
        // Every key of every record holding a value of the wrong type: nothing crashes and
        // every readable part survives.
        const QJsonArray values{QJsonValue(), true, 3.5, "s", QJsonArray{1, "x"}, QJsonObject{{"a", 1}}};
        for (const QJsonValue& v : values) {
            // Kind and frame stay valid because a widget without them is dropped; the other keys
            // take the value under test.
            QJsonObject widget{{"kind", "clock"}, {"frame", QJsonObject{{"x", 1}, {"y", 1}, {"w", 200}, {"h", 100}}},
                               {"id", v}, {"config", v}, {"hidden", v}, {"displayFrames", v}};
            // The value also stands as an extra entry beside the good widget, and beside the good
            // profile further down.
            QJsonObject profile{{"id", v}, {"name", v}, {"symbol", v}, {"widgets", QJsonArray{widget, v}}};
            QJsonObject theme;
            for (const char* k : {"name", "material", "tintHex", "tintOpacity", "font", "appearance", "shadow", "opacity"})
                theme.insert(k, v);
            QJsonObject doc{{"theme", theme}, {"profiles", QJsonArray{profile, v}}, {"rules", QJsonArray{v}},
                            {"gridSize", v}, {"migrationVersion", v}, {"activeProfileID", v}};
            const AppSettings s = decodeOk(QJsonDocument(doc).toJson());
            // Only the object {"a": 1} passes as a second profile, since a profile needs none of
            // its keys; the other five values are dropped.
            QCOMPARE(s.profiles.size(), v.isObject() ? 2 : 1);
            // A stray object does not pass as a widget, because it has neither kind nor frame, so
            // the count is 1 for all six values.
            QCOMPARE(s.profiles[0].widgets.size(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsCodec)
#include "tst_settingscodec.moc"
