// The note, to-do, label, links, launcher, calculator and ambient sound views on the offscreen
// platform, driven with real mouse and key events and bound to live models of a real store.
#include "AppStore.h"
#include "Catalogue.h"
#include "FakeNoiseOutput.h"
#include "KeyboardDemand.h"
#include "calculator/CalculatorWidget.h"
#include "chrome/WidgetTitle.h"
#include "label/LabelStyle.h"
#include "label/LabelWidget.h"
#include "launcher/LauncherWidget.h"
#include "links/LinksWidget.h"
#include "noise/NoisePlayer.h"
#include "noise/NoiseWidget.h"
#include "notes/NotesEditor.h"
#include "notes/NotesWidget.h"
#include "RunningApps.h"
#include "todo/TodoListView.h"
#include "todo/TodoWidget.h"
#include "WidgetTicks.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// True means the file opened and the full byte count was written; a short write gives false.
// Opening with WriteOnly empties a file that already exists. The file is closed as f goes out of
// scope, so whatever reads the path next sees the complete bytes.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/// The saved config of the first widget of a kind in layout.json.
QJsonObject savedConfig(const QString& layout, const QString& kind)
{
    // A file that cannot be opened gives an empty object instead of a failed test. That lets a
    // caller poll this function while the store has not written the layout yet.
    QFile f(layout);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    for (const QJsonValue p : root.value("profiles").toArray()) {
        for (const QJsonValue w : p.toObject().value("widgets").toArray()) {
            // The search goes through the profiles in order and stops at the first match, so a
            // test that reads its config back should hold one widget of that kind.
            if (w.toObject().value("kind").toString() == kind)
                return w.toObject().value("config").toObject();
        }
    }
    return {};
}

// Takes the string itself if the entry is a plain string, otherwise the first string found among
// the members of the entry's object, whatever its key is called. A missing entry becomes an empty
// object on the way and ends as an empty string, which a comparison then reports.
QString savedText(const QJsonObject& config, const QString& key)
{
    // A config value is stored as its case and value.
    const QJsonValue v = config.value(key);
    if (v.isString())
        return v.toString();
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.value().isString())
            return it.value().toString();
    }
    return {};
}

// Sends press and release at one spot in the widget's own coordinates, rounded to whole pixels. Qt
// Test reads the point (0, 0) as "no position given" and clicks the widget's centre, so the centre
// of an empty rectangle would hit the middle of the widget rather than nothing.
void click(QWidget* w, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(w, button, Qt::NoModifier, at.toPoint());
}

/// Chooses the first action of the next popup menu.
void chooseFirstMenuItem()
{
    // Has to be armed before the menu is opened: a menu run with exec() keeps its caller waiting,
    // and this timer then fires inside the menu's own event loop. It fires once, and with no popup
    // open after 50 ms it does nothing.
    QTimer::singleShot(50, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // value(0) gives a null action for an empty menu, where at(0) would assert.
            QAction* first = menu->actions().value(0);
            menu->setActiveAction(first);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
}
} // namespace

// Each test puts a widget into a fresh store with add(), builds a view on the returned model, and
// sends the view real input. The results are then read from up to three places: the view's own
// accessors, the model's config, and the layout file the store writes. The config is the meeting
// point: input in a view changes it, and changes made to the model by a test must show in a view
// that is already open.
class TestTextWidgets final : public QObject {
    Q_OBJECT
private:
    // Declared before the store, so it is destroyed after it. The store's files live in this
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppStore> m_store;

    // Puts a preset into the store and lays the test's values over its config. The preset name
    // must exist in the catalogue, because the result of the lookup is dereferenced unchecked.
    WidgetModelPtr add(const QString& preset, const ConfigMap& config = {})
    {
        WidgetModelPtr model = m_store->addWidget(*Catalogue::preset(preset));
        // Starting from the model's own config keeps the preset's values for the keys a test does
        // not mention. For a key in both maps insert() replaces the value, so the test's one wins.
        ConfigMap merged = model->config();
        for (auto it = config.begin(); it != config.end(); ++it)
            merged.insert(it.key(), it.value());
        model->setConfig(merged);
        return model;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // widgets or files left by another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = std::make_unique<AppStore>(m_dir->path());
        // A fixed 1600 × 1000 frame takes the place of the screen, which keeps the results
        // independent of the machine the tests run on.
        m_store->setMainVisibleFrame([] { return CodableRect{0, 0, 1600, 1000}; });
        m_store->load();
    }
    void cleanup()
    {
        // The store goes first, while its folder still exists; destroying the QTemporaryDir
        // deletes the folder with the layout file in it.
        m_store.reset();
        m_dir.reset();
    }

    // --- notes ---

    void notesTypingReachesTheDocument()
    {
        const WidgetModelPtr model = add("notes", {{"text", ConfigValue(QStringLiteral("Hello"))}});
        NotesWidget view(model);
        view.resize(240, 200);
        // Building the view does not load the text yet; showing it does. Tests that read text()
        // therefore call show() first.
        QVERIFY(!view.isLoaded());
        view.show();
        QVERIFY(view.isLoaded());
        QCOMPARE(view.text(), QStringLiteral("Hello"));
        QVERIFY(!view.titleRow()->isVisible()); // no title: no title row
        // The question is asked for the viewport, since in a scrolling text editor that is the
        // child widget the mouse actually hits.
        QVERIFY(KeyboardDemand::wantsKeys(view.editor()->viewport(), &view));

        // Typing goes in at the cursor. With the cursor at the start the result would be "
        // worldHello".
        view.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(view.editor(), QStringLiteral(" world"));
        QCOMPARE(model->text("text"), QStringLiteral("Hello world"));
        // The store writes it 0.6 s after the last change.
        const QString layout = m_store->layoutPath();
        // The macro evaluates its expression again on each attempt, so the file is reopened and
        // parsed until the text appears. Five seconds leave ample room over the 0.6 s delay of the
        // store.
        QTRY_COMPARE_WITH_TIMEOUT(savedText(savedConfig(layout, "notes"), "text"),
                                  QStringLiteral("Hello world"), 5000);

        // A new view (a rebuilt panel) loads what was written.
        NotesWidget again(model);
        again.show();
        QCOMPARE(again.text(), QStringLiteral("Hello world"));
    }

    void notesPlaceholderAndSize()
    {
        // 100 lies above the largest font size, so the editor is expected to use 72 pixels
        // instead.
        const WidgetModelPtr model = add("notes", {{"fontSize", ConfigValue(100.0)},
                                                   {"title", ConfigValue(QStringLiteral("Ideas"))}});
        NotesWidget view(model);
        view.resize(240, 200);
        view.show();
        QVERIFY(view.titleRow()->isVisible());
        // The title is drawn in capitals; shownText() gives what is drawn, not what is stored.
        QCOMPARE(view.titleRow()->shownText(), QStringLiteral("IDEAS"));
        QVERIFY(view.editor()->showsPlaceholder());
        QCOMPARE(view.editor()->font().pixelSize(), 72);
        QTest::keyClick(view.editor(), Qt::Key_A);
        QVERIFY(!view.editor()->showsPlaceholder());
        QTest::keyClick(view.editor(), Qt::Key_Backspace);
        QVERIFY(view.editor()->showsPlaceholder());
        // Deleting the last character stores an empty string and does not drop the entry. With the
        // entry gone, the fallback "unset" would come back here.
        QCOMPARE(model->text("text", "unset"), QString());

        // The lower bound: 3 is raised to 8. The open view has to follow this change of the model
        // without being rebuilt.
        model->setNumber("fontSize", 3);
        QCOMPARE(view.editor()->font().pixelSize(), 8);
        model->setText("title", QString());
        QVERIFY(!view.titleRow()->isVisible());
        // The text is read once: a later change of the entry does not replace what is typed.
        QTest::keyClicks(view.editor(), QStringLiteral("mine"));
        model->setText("fontSize", "big"); // another type: the default size
        QCOMPARE(view.editor()->font().pixelSize(), 14);
        QCOMPARE(view.text(), QStringLiteral("mine"));
    }

    // A megabyte of ordinary lines, and a long run without spaces (a pasted hash or encoded
    // file), which must not be wrapped at word boundaries: Qt does that in quadratic time.
    void notesLargeTexts_data()
    {
        // The wrap mode travels as an int, a type Qt Test can already store and print.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wrap");
        QString lines;
        // The line has 50 characters, so the loop ends after 20,972 of them with 1,048,600
        // characters, just past 1 << 20 = 1,048,576.
        while (lines.size() < (1 << 20))
            lines += QStringLiteral("A line of an enormous note, typed over many days.\n");
        QTest::newRow("1 MB of lines") << lines << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTest::newRow("256 KB without a space")
            << QString(256 * 1024, QLatin1Char('x')) << int(QTextOption::WrapAnywhere);
    }
    void notesLargeTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, wrap);
        const WidgetModelPtr model = add("notes", {{"text", ConfigValue(text)}});
        NotesWidget view(model);
        view.resize(240, 200);
        view.show();
        // The mode is checked right after show(), as loading the stored text has to choose it just
        // as typing or pasting does.
        QCOMPARE(int(view.editor()->wordWrapMode()), wrap);
        QCOMPARE(view.text().size(), text.size());
        view.editor()->moveCursor(QTextCursor::End);
        QTest::keyClick(view.editor(), Qt::Key_Y);
        // One key at the end makes the text exactly one character longer, so nothing was cut or
        // normalised on the way from the config to the editor and back.
        QCOMPARE(model->text("text").size(), text.size() + 1);
        // Writes at once instead of after the store's delay, so the file can be compared without
        // polling.
        m_store->flush();
        QCOMPARE(savedText(savedConfig(m_store->layoutPath(), "notes"), "text"), text + "y");
    }

    void notesWrapping()
    {
        // The runs are "ab", "cde" and "f", with lengths 2, 3 and 1. The tab ends a run just as
        // the space does.
        QCOMPARE(NotesEditor::longestRun(QStringLiteral("ab cde\tf")), 3);
        // The limit is inclusive: a run of 2000 still wraps at words, 2001 does not.
        QCOMPARE(NotesEditor::wrapModeFor(QString(2000, u'x')), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QCOMPARE(NotesEditor::wrapModeFor(QString(2001, u'x')), QTextOption::WrapAnywhere);
        // The space at index 1000 splits the text into runs of 1000 and 3999. The longest run
        // decides, not the first one or the presence of a space.
        QCOMPARE(NotesEditor::wrapModeFor(QString(5000, u'x').replace(1000, 1, u' ')),
                 QTextOption::WrapAnywhere);
        // A long paste switches before it is laid out; removing it switches back.
        const WidgetModelPtr model = add("notes");
        NotesWidget view(model);
        view.resize(240, 200);
        view.show();
        // One run of 100,000 characters, far over the limit of 2000, arriving in a single edit.
        QApplication::clipboard()->setText(QString(100000, u'z'));
        view.editor()->paste();
        QCOMPARE(view.editor()->wordWrapMode(), QTextOption::WrapAnywhere);
        QCOMPARE(model->text("text").size(), 100000);
        view.editor()->selectAll();
        // Delete on the full selection empties the note. The mode is worked out again from what
        // remains, and an empty text has no run at all.
        QTest::keyClick(view.editor(), Qt::Key_Delete);
        QCOMPARE(view.editor()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QVERIFY(model->text("text").isEmpty());
    }

    // --- to-do ---

    void todoEdits()
    {
        // A task is stored as "0|" for open or "1|" for done, followed by its text. "Water" has no
        // prefix and counts as open, so two tasks are left: "Buy milk" and "Water".
        const WidgetModelPtr model =
            add("todo", {{"items", ConfigValue(QStringList{"0|Buy milk", "1|Call Ann", "Water"})}});
        TodoWidget view(model);
        view.resize(260, 240);
        view.show();
        QCOMPARE(view.titleRow()->text(), QStringLiteral("To-Do"));
        QCOMPARE(view.countText(), QStringLiteral("2 left"));
        QVERIFY(view.showsClearDone());

        // The first row's circle flips it; the unprefixed task is written back with its prefix.
        TodoListView* list = view.list();
        // symbolRect() is in the list's coordinates, so the click is sent to the list and not to
        // the surrounding view.
        click(list, list->symbolRect(0).center());
        QCOMPARE(model->list("items"), (QStringList{"1|Buy milk", "1|Call Ann", "0|Water"}));
        QCOMPARE(view.countText(), QStringLiteral("1 left"));
        // The text of a row is no button.
        click(list, QPointF(list->width() - 5, list->symbolRect(2).center().y()));
        QCOMPARE(model->list("items").at(2), QStringLiteral("0|Water"));

        // This button belongs to the view itself, unlike the circles. Two tasks are done by now,
        // "Buy milk" through the click above and "Call Ann" from the start, so both go and "Water"
        // stays.
        click(&view, view.clearDoneRect().center());
        QCOMPARE(model->list("items"), QStringList{"0|Water"});
        QVERIFY(!view.showsClearDone());
        // Once no done task is left the button's rectangle is empty, so there is no area that
        // could still be hit.
        QVERIFY(view.clearDoneRect().isEmpty());

        // Return adds the trimmed draft; spaces alone add nothing and stay in the field.
        QLineEdit* field = view.addField();
        QCOMPARE(field->placeholderText(), QStringLiteral("Add a task"));
        QTest::keyClicks(field, QStringLiteral("  Post letter\t"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(model->list("items"), (QStringList{"0|Water", "0|Post letter"}));
        QVERIFY(field->text().isEmpty());
        QTest::keyClicks(field, QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(model->list("items").size(), 2);
        QCOMPARE(field->text(), QStringLiteral("   "));

        // "Delete" in a row's menu.
        chooseFirstMenuItem();
        // The event is built by hand with the local and the global position. Row 0 is "Water" at
        // this point, which leaves "Post letter" after the deletion.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, list->symbolRect(0).center().toPoint(),
                               list->mapToGlobal(list->symbolRect(0).center().toPoint()));
        QApplication::sendEvent(list, &menu);
        QTRY_COMPARE(model->list("items"), QStringList{"0|Post letter"});

        // A stored empty title is shown empty.
        model->setText("title", QString());
        QCOMPARE(view.titleRow()->text(), QString());
        // A click anywhere asks for the keyboard, which the add field takes.
        QVERIFY(KeyboardDemand::wantsKeys(list, nullptr));
        QCOMPARE(view.focusProxy(), field);
    }

    void todoFiveThousand()
    {
        // Names carry their index, so a row mixed up while scrolling shows in the comparison of
        // the text.
        QStringList items;
        for (int i = 0; i < 5000; ++i)
            items << QStringLiteral("0|Task %1").arg(i);
        const WidgetModelPtr model = add("todo", {{"items", ConfigValue(items)}});
        TodoWidget view(model);
        view.resize(260, 240);
        view.show();
        // grab() paints the view into a pixmap, so the drawing code runs over the long list too.
        QVERIFY(!view.grab().isNull());
        TodoListView* list = view.list();
        list->scrollToEnd();
        QVERIFY(list->scrollOffset() > 0);
        // symbolRect() takes the scroll offset into account and rowAt() is its inverse. Without
        // the scroll to the end, row 4999 would lie far below the visible part and the click would
        // miss the widget.
        QCOMPARE(list->rowAt(list->symbolRect(4999).center()), 4999);
        click(list, list->symbolRect(4999).center());
        QCOMPARE(model->list("items").last(), QStringLiteral("1|Task 4999"));
        // 5000 open tasks minus the one just ticked.
        QCOMPARE(view.countText(), QStringLiteral("4999 left"));
        // The wheel scrolls back up.
        QWheelEvent wheel(QPointF(10, 10), list->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // An angle delta of 120 is one notch of an ordinary wheel and moves the list by three
        // rows. The list stands at its end, far more than three rows from the top, so the offset
        // is not cut off at 0.
        const double before = list->scrollOffset();
        QApplication::sendEvent(list, &wheel);
        QCOMPARE(list->scrollOffset(), before - 3 * list->pitch());
    }

    // --- label ---

    void labelStyle_data()
    {
        // The names are matched exactly, including their case. "Light" is as unknown as "thin" or
        // an empty name, and such names fall back to bold.
        QTest::addColumn<QString>("weight");
        QTest::addColumn<int>("expectedWeight");
        QTest::newRow("light") << "light" << int(QFont::Light);
        QTest::newRow("regular") << "regular" << int(QFont::Normal);
        QTest::newRow("bold") << "bold" << int(QFont::Bold);
        QTest::newRow("black") << "black" << int(QFont::Black);
        QTest::newRow("capitalised") << "Light" << int(QFont::Bold);
        QTest::newRow("unknown") << "thin" << int(QFont::Bold);
        QTest::newRow("empty") << "" << int(QFont::Bold);
    }
    void labelStyle()
    {
        QFETCH(QString, weight);
        QFETCH(int, expectedWeight);
        QCOMPARE(int(LabelStyle::weight(weight)), expectedWeight);
    }

    void labelLook()
    {
        using LabelStyle::alignment;
        // The name picks the horizontal part and the text stays centred vertically. Names are
        // case-sensitive here as well, so "Left" ends up in the centre.
        QCOMPARE(alignment("left"), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(alignment("right"), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(alignment("Left"), Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(alignment(""), Qt::AlignHCenter | Qt::AlignVCenter);
        const QColor automatic(Qt::white);
        // Three outcomes: an empty string means the automatic colour, six hex digits give that
        // colour with or without "#", and other text such as "blue" gives a middle grey. Colour
        // names are not looked up.
        QCOMPARE(LabelStyle::colour("", automatic), automatic);
        QCOMPARE(LabelStyle::colour("#FF0000", automatic), QColor(255, 0, 0));
        QCOMPARE(LabelStyle::colour("00ff00", automatic), QColor(0, 255, 0));
        QCOMPARE(LabelStyle::colour("blue", automatic), QColor::fromRgbF(0.5f, 0.5f, 0.5f));

        // A stored size of 1000 is limited to 400 pixels.
        const WidgetModelPtr model = add("label", {{"size", ConfigValue(1000.0)},
                                                   {"text", ConfigValue(QStringLiteral("Hi"))}});
        LabelWidget view(model);
        // Large enough for "Hi" at 400 pixels, so the first check sees the size limit and not the
        // shrinking.
        view.resize(2000, 1000);
        view.show();
        QCOMPARE(view.labelFont().pixelSize(), 400);
        QCOMPARE(view.drawnPixels(), 400.0);
        // A small widget: the text shrinks to fit, to a fifth of its size at most.
        view.resize(200, 60);
        QVERIFY(view.drawnPixels() < 400 && view.drawnPixels() >= 80);
        model->setText("text", QStringLiteral("A rather long sentence that cannot fit at all"));
        // The floor is a fifth of the label's size: 400 / 5 = 80. The long sentence hits it, and
        // the text is not made smaller even though it does not fit.
        QCOMPARE(view.drawnPixels(), 80.0);
        model->setNumber("size", 40);
        model->setText("text", QStringLiteral("Focus."));
        view.resize(300, 80);
        QCOMPARE(view.drawnPixels(), 40.0);
        // With no value for the text the view shows its default "Label", unlike a to-do title
        // stored as an empty string, which stays empty.
        model->setValue("text", std::nullopt);
        QCOMPARE(view.shownText(), QStringLiteral("Label"));
        QVERIFY(!view.grab().isNull());
    }

    void labelFitting()
    {
        QFont font = QApplication::font();
        font.setPixelSize(40);
        const QString text = QStringLiteral("Two words");
        const double fitted = LabelStyle::fittedPixels(text, font, QSizeF(120, 40), 40);
        // "Two words" is too large for a 120 × 40 box at 40 pixels, so the size must drop, but not
        // under the floor of 40 / 5 = 8.
        QVERIFY(fitted < 40 && fitted >= 8);
        // The size found fits; one pixel more would not (a real search, not a guess).
        QFont at = font;
        at.setPixelSize(int(fitted));
        // Measured again without the code under test. The box is 10,000 high so that only the
        // width forces a wrap and the height shows what the text really needs; half a pixel is
        // allowed for fractional metrics.
        const QRectF bounds = QFontMetricsF(at).boundingRect(QRectF(0, 0, 120, 10000),
                                                             Qt::TextWordWrap, text);
        QVERIFY(bounds.width() <= 120.5 && bounds.height() <= 40.5);
        // An empty text needs no room and keeps the full size.
        QCOMPARE(LabelStyle::fittedPixels(QString(), font, QSizeF(120, 40), 40), 40.0);
    }

    // --- links ---

    void linksClicks()
    {
        QTemporaryDir files;
        // Both local files are created without execute permission, which is what makes their
        // clicks end in "reveal" further down.
        const QString script = files.filePath("run.sh");
        QVERIFY(writeFile(script, "echo\n"));
        const QString stray = files.filePath("stray.desktop");
        QVERIFY(writeFile(stray, "[Desktop Entry]\nExec=sh\n"));
        // An entry is "name|address". "Mail|" has a name but no address and stands for an entry
        // that leads nowhere.
        const WidgetModelPtr model = add(
            "links", {{"links", ConfigValue(QStringList{"github|https://github.com", "Mail|",
                                                        "Script|file://" + script,
                                                        "Stray|file://" + stray})}});
        LinksWidget view(model);
        QList<LinkAction> done;
        // The performer records the action instead of carrying it out. It has to be set before the
        // first click, so that no browser or file manager starts on the machine running the tests.
        view.setPerformer([&done](const LinkAction& a) { done << a; });
        view.resize(280, 150);
        view.show();
        QVERIFY(!view.titleRow()->isVisible());
        QCOMPARE(view.entries().at(0).name, QStringLiteral("github"));
        QCOMPARE(LinksWidget::tileLetter("github"), QStringLiteral("G"));
        // Two columns of at least 110 in 280.
        QCOMPARE(view.cellRect(1).top(), view.cellRect(0).top());
        // A third column would need 3 × 110 = 330 pixels, more than the 280 there are, so the
        // third cell begins a new row.
        QVERIFY(view.cellRect(2).top() > view.cellRect(0).bottom());
        QVERIFY(view.cellRect(0).width() >= LinksWidget::minimumColumn);

        for (int i = 0; i < 4; ++i)
            click(&view, view.cellRect(i).center());
        // The invalid entry reports an action too, so four clicks give four records, in the order
        // of the cells.
        QCOMPARE(done.size(), 4);
        QCOMPARE(done.at(0),
                 (LinkAction{LinkAction::Kind::open, QUrl("https://github.com"), {}}));
        QCOMPARE(done.at(1).kind, LinkAction::Kind::invalid);
        QCOMPARE(done.at(2).kind, LinkAction::Kind::reveal);
        QCOMPARE(done.at(3).kind, LinkAction::Kind::reveal);
        QCOMPARE(view.toolTip(2), "file://" + script);
        // The address comes first, then the reason on a new line. The plain script above shows its
        // address alone.
        QVERIFY(view.toolTip(3).startsWith("file://" + stray + "\n"));
        QVERIFY(view.toolTip(3).contains(QStringLiteral("not marked as executable")));
        // A press that leaves the cell is no click.
        QTest::mousePress(&view, Qt::LeftButton, {}, view.cellRect(0).center().toPoint());
        // The release lands near the bottom right corner, away from the first cell, so the count
        // stays at 4.
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(view.width() - 2, view.height() - 2));
        QCOMPARE(done.size(), 4);

        model->setText("title", QStringLiteral("Favourites"));
        QVERIFY(view.titleRow()->isVisible());
        QCOMPARE(view.titleRow()->symbol().value_or(QString()), QStringLiteral("link"));
        // Setting a title brings in the title row and pushes the cells down. The next click asks
        // for cellRect() anew, since a rectangle taken before the change would point to the old
        // place.
        QVERIFY(view.cellRect(0).top() > view.titleRow()->height());
        click(&view, view.cellRect(0).center());
        QCOMPARE(done.size(), 5);
    }

    // --- launcher ---

    void launcherEntriesDotsAndDrops()
    {
        // A process folder and an applications folder of our own: "myprog" runs.
        QTemporaryDir proc;
        QTemporaryDir apps;
        QVERIFY(QDir(proc.path()).mkdir("4242"));
        // The arguments in cmdline are separated by NUL bytes. The length 11 (6 + 1 + 3 + 1) must
        // be given, because a QByteArray built from the bare literal would end at the first NUL
        // and hold just "myprog".
        QVERIFY(writeFile(proc.filePath("4242/cmdline"), QByteArray("myprog\0--x\0", 11)));
        const QString running = apps.filePath("running.desktop");
        const QString idle = apps.filePath("idle.desktop");
        const QString broken = apps.filePath("broken.desktop");
        // "%U" is a placeholder for addresses in a desktop entry and not part of the command; the
        // match with the process has to come from "myprog".
        QVERIFY(writeFile(running, "[Desktop Entry]\nType=Application\nName=Runner\nExec=myprog %U\n"));
        QVERIFY(writeFile(idle, "[Desktop Entry]\nName=Idle\nExec=sh\n"));
        QVERIFY(writeFile(broken, "[Desktop Entry]\nName=Gone\nExec=no-such-program-xyz\n"));
        // Outside the application folders: these two start because they are the user's own
        // and executable; a stray entry that is not executable is only revealed.
        const QString stray = apps.filePath("stray.desktop");
        QVERIFY(writeFile(stray, "[Desktop Entry]\nName=Stray\nExec=sh\n"));
        // Adds the owner's execute bit and keeps the other permissions. The broken and the stray
        // entry do not get it.
        for (const QString& own : {running, idle})
            QVERIFY(QFile::setPermissions(own, QFile::permissions(own) | QFile::ExeOwner));
        // Declared before the view, which is handed this index, and so destroyed after it. It
        // reads the two temporary folders, so programs really running on the machine play no part.
        RunningApps index(proc.path(), {apps.path()});

        const WidgetModelPtr model =
            add("launcher", {{"apps", ConfigValue(QStringList{running, idle, broken, stray})},
                             {"iconSize", ConfigValue(500.0)}});
        LauncherWidget view(model, index);
        QStringList launched;
        QStringList revealed;
        // Returning true reports a successful start. Both callbacks just note the path, so the
        // lists show which of the two ways a click took.
        view.setLauncher([&launched](const QString& p) {
            launched << p;
            return true;
        });
        view.setRevealer([&revealed](const QString& p) { revealed << p; });
        view.resize(300, 400);
        // The view takes its hold on the index when it is shown, not when it is built, and the
        // index runs as long as it is held.
        QVERIFY(!view.holdsRunningApps());
        view.show();
        QVERIFY(view.holdsRunningApps());
        QVERIFY(index.isRunning());
        // Without this wait the running state could be asked for before the worker has delivered
        // its first result.
        index.waitIdle(); // the first scan, on a worker
        // The stored 500 is limited to 128, and a column must be wider than that to leave room
        // around the icon.
        QCOMPARE(view.iconSize(), 128.0);
        QVERIFY(view.grid().columnWidth() >= 140);
        QVERIFY(view.isRunning(running));
        // Its command is "sh", and the made-up process folder lists "myprog" alone.
        QVERIFY(!view.isRunning(idle));
        QCOMPARE(view.displayName(running), QStringLiteral("Runner"));
        QCOMPARE(view.stateOf(broken), DesktopEntry::State::noProgram);

        click(&view, view.itemRect(1).center());
        QCOMPARE(launched, QStringList{idle});
        click(&view, view.itemRect(2).center()); // cannot start: only the alert
        QCOMPARE(launched, QStringList{idle});
        QVERIFY(revealed.isEmpty());
        QVERIFY(view.isTrusted(idle));
        QVERIFY(!view.isTrusted(stray));
        click(&view, view.itemRect(3).center()); // not trusted: shown, never started
        QCOMPARE(launched, QStringList{idle});
        QCOMPARE(revealed, QStringList{stray});
        // An entry that can start shows its name only; for the stray one the reason follows on a
        // second line.
        QCOMPARE(view.toolTip(idle), QStringLiteral("Idle"));
        QVERIFY(view.toolTip(stray).startsWith(QStringLiteral("Stray\n")));
        QVERIFY(view.toolTip(stray).contains(QStringLiteral("not marked as executable")));

        // The panel going off screen lets go of the running-apps polling.
        model->setVisible(false);
        QVERIFY(!view.holdsRunningApps());
        QVERIFY(!index.isRunning());
        model->setVisible(true);
        // The hold is taken again on return, so hiding a panel does not end its running marks for
        // good.
        QVERIFY(view.holdsRunningApps());

        // Drops: desktop entries are added once; anything else is ignored.
        QTemporaryDir dropped;
        const QString fresh = dropped.filePath("fresh.desktop");
        QVERIFY(writeFile(fresh, "[Desktop Entry]\nExec=sh\n"));
        QVERIFY(writeFile(dropped.filePath("LOUD.DESKTOP"), "[Desktop Entry]\nExec=sh\n"));
        QMimeData mime;
        // Four kinds of drop: a new entry, one that is already in the list, one whose extension is
        // in capitals, and a folder. Only the first is added, so the extension is compared with
        // its case.
        mime.setUrls({QUrl::fromLocalFile(fresh), QUrl::fromLocalFile(idle),
                      QUrl::fromLocalFile(dropped.filePath("LOUD.DESKTOP")),
                      QUrl::fromLocalFile(dropped.path())});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(view.isDropping());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &drop);
        QVERIFY(!view.isDropping());
        QCOMPARE(model->list("apps"), (QStringList{running, idle, broken, stray, fresh}));
        // Sending the same drop again finds the new entry already listed, and the list stays at
        // five.
        QApplication::sendEvent(&view, &drop);
        QCOMPARE(model->list("apps").size(), 5);

        // "Remove from Launcher" in an item's menu.
        const QPoint at = view.itemRect(0).center().toPoint();
        // Armed before the menu opens, like chooseFirstMenuItem(), but it picks the second action.
        // Item 0 is the running entry, which is missing from the list compared afterwards.
        QTimer::singleShot(50, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menu->setActiveAction(menu->actions().value(1));
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
        QApplication::sendEvent(&view, &menu);
        QTRY_COMPARE(model->list("apps"), (QStringList{idle, broken, stray, fresh}));

        model->setList("apps", {});
        // An empty launcher has nothing to mark as running, so it gives up its hold although it is
        // still visible.
        QVERIFY(!view.holdsRunningApps());
        QVERIFY(!view.grab().isNull());
    }

    // --- calculator ---

    void calculatorClicksAndKeys()
    {
        const WidgetModelPtr model = add("calculator");
        {
            // The inner block ends the view's life while the model lives on, which the last check
            // of this test depends on.
            CalculatorWidget view(model);
            view.resize(230, 300);
            view.show();
            QVERIFY(KeyboardDemand::wantsKeys(&view, nullptr));
            QVERIFY(model->hasKeyHandler());
            // The division key is written as a Unicode escape and converted from UTF-8, because
            // keyRect() looks a key up by its label.
            for (const char* key : {"7", "\u00F7", "0", "="})
                click(&view, view.keyRect(QString::fromUtf8(key)).center());
            QCOMPARE(view.engine().display, QStringLiteral("Error"));
            // A digit after "Error" begins a new number; no explicit clear is needed.
            click(&view, view.keyRect("5").center());
            QCOMPARE(view.engine().display, QStringLiteral("5"));

            // Keys reach it the way the panel offers them: through the model first.
            const auto type = [&model](int key, const QString& text) {
                // The return value tells whether the calculator used the key. False means the
                // panel may act on it.
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
                return model->handleKey(&press);
            };
            QVERIFY(type(Qt::Key_Escape, "\x1b"));
            QVERIFY(view.engine().isClear());
            // Nothing left to clear: Escape is the panel's, to hand the keyboard back.
            QVERIFY(!type(Qt::Key_Escape, "\x1b"));
            // For digits and these operators the Qt key code equals the ASCII code, so the
            // character itself can serve as the key.
            for (const char* k : {"2", "+", "3", "*", "4"})
                QVERIFY(type(k[0], QString::fromLatin1(k)));
            QVERIFY(type(Qt::Key_Return, "\r"));
            // Operators apply in the order typed, with no precedence: (2 + 3) * 4 = 20, where the
            // usual rules would give 14.
            QCOMPARE(view.engine().display, QStringLiteral("20"));
            QVERIFY(!type(Qt::Key_A, "a"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, "1");
            QVERIFY(!model->handleKey(&release));
            // And as ordinary key events while it has the focus.
            QTest::keyClicks(&view, QStringLiteral("12"));
            QTest::keyClick(&view, Qt::Key_Backspace);
            QCOMPARE(view.engine().display, QStringLiteral("1"));

            // A long number shrinks, to 40 % at most.
            QTest::keyClicks(&view, QString(16, u'8'));
            // The full size is 30 pixels and the floor 30 × 0.4 = 12.
            QVERIFY(view.displayPixels() < 30 && view.displayPixels() >= 12);

            // At its minimum size the keys could not be read: the display alone, keys typed.
            QVERIFY(!view.isCompact());
            view.resize(122, 82);
            QVERIFY(view.isCompact());
            QVERIFY(view.keyRect("7").isEmpty());
            // Clears the long number first. Otherwise the digits typed next would be added to it.
            QTest::keyClick(&view, Qt::Key_Escape);
            QTest::keyClicks(&view, QStringLiteral("6*7="));
            QCOMPARE(view.engine().display, QStringLiteral("42"));
            QVERIFY(view.displayRect().bottom() <= 82);
        }
        // The view took its key handler off the model as it was destroyed. A handler left behind
        // would call into a view that no longer exists.
        QVERIFY(!model->hasKeyHandler());
    }

    // --- ambient sound ---

    void noiseWithoutOutput()
    {
        const WidgetModelPtr model = add("noise");
        // This state is shared with the outputs the maker creates, so a test can set up the device
        // beforehand and read afterwards what reached it.
        const auto output = std::make_shared<FakeNoiseOutput::State>();
        output->hasDevice = false;
        NoisePlayer player(FakeNoiseOutput::maker(output));
        NoiseWidget view(model, player);
        view.resize(232, 92);
        view.show();
        // A missing device is not announced up front. The notice appears after the user has tried
        // to play.
        QVERIFY(!view.showsNoOutput());
        QVERIFY(!view.ticks()->isWanted());
        click(&view, view.buttonRect().center());
        QVERIFY(!player.playing());
        QVERIFY(view.showsNoOutput());
        // A failed start must leave the ticks off, as there is nothing to animate.
        QVERIFY(!view.ticks()->isWanted());

        click(&view, view.segmentRect(1).center());
        QCOMPARE(player.kind(), QStringLiteral("brown"));
        click(&view, view.segmentRect(2).center());
        QCOMPARE(player.kind(), QStringLiteral("white"));
        QVERIFY(!view.isPickerCompact());
        // Everything fits the minimum size; the picker shows the chosen sound and cycles.
        view.resize(122, 82);
        QVERIFY(view.sliderRect().bottom() <= 82);
        QVERIFY(view.pickerRect().right() <= 122.5);
        QVERIFY(view.isPickerCompact());
        click(&view, view.pickerRect().center());
        // The last choice was white, the end of the row, so the step wraps round to pink and the
        // next one reaches brown.
        QCOMPARE(player.kind(), QStringLiteral("pink"));
        click(&view, view.pickerRect().center());
        QCOMPARE(player.kind(), QStringLiteral("brown"));
        QVERIFY(!view.grab().isNull());
    }

    void noiseVolumeSlider()
    {
        const WidgetModelPtr model = add("noise");
        const auto output = std::make_shared<FakeNoiseOutput::State>();
        NoisePlayer player(FakeNoiseOutput::maker(output));
        NoiseWidget view(model, player);
        view.resize(232, 92);
        view.show();
        // Playing: the slider reaches the output at once.
        click(&view, view.buttonRect().center());
        QVERIFY(player.playing());
        // Ticks are wanted while sound plays, in contrast to the failed start in the test above.
        QVERIFY(view.ticks()->isWanted());
        const QRectF slider = view.sliderRect();
        click(&view, QPointF(slider.left() + slider.width() * 0.75, slider.center().y()));
        // The click is rounded to a whole pixel, so the volume can miss 0.75 slightly; 0.02 covers
        // that.
        QVERIFY(std::abs(player.volume() - 0.75f) < 0.02f);
        QCOMPARE(output->volume, player.volume());
        // A drag that begins on the slider keeps hold of it outside: 30 pixels left of its start
        // the volume stops at 0 instead of going negative.
        QTest::mousePress(&view, Qt::LeftButton, {}, slider.center().toPoint());
        QTest::mouseMove(&view, QPoint(int(slider.left()) - 30, int(slider.center().y())));
        QTest::mouseRelease(&view, Qt::LeftButton, {},
                            QPoint(int(slider.left()) - 30, int(slider.center().y())));
        QCOMPARE(player.volume(), 0.0f);
        QCOMPARE(output->volume, 0.0f);
        // Volume 0 is silence, not a stop; playback goes on and the slider can bring the sound
        // back.
        QVERIFY(player.playing());
    }
};

// The generated main() makes the QApplication the widgets need and runs the private slots in the
// order they are declared, feeding a test from the function of the same name ending in _data. The
// .moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTextWidgets)
#include "tst_textwidgets.moc"
