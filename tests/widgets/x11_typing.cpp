// Typing into the note, the to-do list and the calculator inside real panels, and a command
// into the script widget's settings, under scripts/with-desktop: a real X server and window
// manager, real clicks and keys from xdotool, and a real terminal holding the focus the user
// works in. What is typed reaches layout.json; a command runs only once it is typed out.
#include "AppStore.h"
#include "DesktopWindowManager.h"
#include "LastScreenSignature.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "TestMode.h"
#include "Ticker.h"
#include "WidgetConfigForm.h"
#include "WidgetContentFactory.h"
#include "WidgetPanel.h"
#include "X11Desktop.h"
#include "calculator/CalculatorWidget.h"
#include "chrome/ChromeHooks.h"
#include "notes/NotesEditor.h"
#include "notes/NotesWidget.h"
#include "script/FinishedTyping.h"
#include "script/ScriptView.h"
#include "todo/TodoListView.h"
#include "todo/TodoWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Blocks until xdotool has finished, so the windows here see its input only when events run again;
// callers therefore poll with QTRY macros. False means it didn't start, took over 10 s, crashed or
// returned an error code.
bool xdotool(const QStringList& args)
{
    X11Desktop::flush(); // xdotool runs outside our event loop
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    // The second wait reaps the killed process before the QProcess goes out of scope.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // An exit code means something only after a normal exit, so the status is checked first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Moves to a neighbouring pixel first, so the second move is a real motion even if the pointer
// already rested on the target. With --sync the click follows only once the pointer has arrived.
bool click(QPoint at)
{
    return xdotool({"mousemove", QString::number(at.x() + 1), QString::number(at.y() + 1)})
        && xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())})
        && xdotool({"click", "1"});
}

// Window ids in the order X11Desktop lists them. Here they serve only to tell whether a window is
// among the managed ones.
QList<quint64> stacking()
{
    QList<quint64> ids;
    for (const auto& w : X11Desktop::clientWindows())
        ids.append(w.id);
    return ids;
}

/// The saved config of the widget `id` in layout.json.
QJsonObject savedConfig(const QString& layout, const QUuid& id)
{
    QFile f(layout);
    // A file not yet written gives an empty object, as does one that can't be parsed. Callers that
    // poll simply read it again.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    for (const QJsonValue p : root.value("profiles").toArray()) {
        for (const QJsonValue w : p.toObject().value("widgets").toArray()) {
            // Compared as QUuid values rather than text, so braces or letter case don't matter.
            if (QUuid(w.toObject().value("id").toString()) == id)
                return w.toObject().value("config").toObject();
        }
    }
    return {};
}
} // namespace

// The slots run in the order they are declared and share one store, one manager and one terminal.
// The first three tests end by handing the keyboard back to the terminal, which the next one
// relies on.
class TestX11Typing final : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QtDisplayArrangement> m_displays;
    std::unique_ptr<SessionSignals> m_session;
    std::unique_ptr<Ticker> m_ticker;
    std::unique_ptr<DesktopWindowManager> m_manager;
    QProcess m_terminal;
    quint64 m_terminalWindow = 0;
    WidgetModelPtr m_note, m_todo, m_calculator, m_script;

    // Builds the model by hand, with a known id and frame, and puts a longer copy of the list back
    // into the store. It is used only before the manager starts.
    WidgetModelPtr add(WidgetKind kind, const CodableRect& frame)
    {
        WidgetItem item;
        item.id = QUuid::createUuid();
        item.kind = kind;
        item.frame = frame;
        auto model = std::make_shared<WidgetModel>(item);
        model->setStore(m_store.get());
        auto list = m_store->widgets();
        list.append(model);
        m_store->setWidgets(list);
        return model;
    }
    WidgetPanel* panel(const WidgetModelPtr& m) const { return m_manager->panel(m->id()); }
    // Null while the panel doesn't exist or has no such child. initTestCase checks each of the
    // four once, so the tests use the result without asking again.
    template <typename T>
    T* content(const WidgetModelPtr& m) const
    {
        return panel(m) ? panel(m)->findChild<T*>() : nullptr;
    }
    // Qt's global coordinates go straight to xdotool, which counts X pixels; the two agree at a
    // scale factor of 1.
    QPoint centreOf(QWidget* w) const { return w->mapToGlobal(w->rect().center()); }

private Q_SLOTS:
    void initTestCase()
    {
        TestMode::enable();
        ChromeHooks::current().makeContent = &makeWidgetContent;
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_dir->path());
        m_store->setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
        m_store->load();
        // Drops whatever load() brought in, so that only the four widgets below are on the
        // desktop.
        m_store->setWidgets({});
        // The frames leave gaps sideways (100 to 340, 400 to 660, 700 to 930, 1000 to 1300), so no
        // panel covers another and a click reaches the one meant.
        m_note = add(WidgetKind::notes, {100, 600, 240, 200});
        m_todo = add(WidgetKind::todo, {400, 600, 260, 240});
        m_calculator = add(WidgetKind::calculator, {700, 500, 230, 300});
        m_script = add(WidgetKind::script, {1000, 600, 300, 140});
        m_displays = std::make_unique<QtDisplayArrangement>();
        m_session = std::make_unique<SessionSignals>();
        m_ticker = std::make_unique<Ticker>();
        m_manager =
            std::make_unique<DesktopWindowManager>(*m_store, *m_displays, *m_session, *m_ticker);
        m_manager->start();
        for (const auto& m : {m_note, m_todo, m_calculator, m_script})
            QTRY_VERIFY_WITH_TIMEOUT(panel(m) && panel(m)->isExposed(), 10000);
        QVERIFY(content<NotesWidget>(m_note));
        QVERIFY(content<TodoWidget>(m_todo));
        QVERIFY(content<CalculatorWidget>(m_calculator));
        QVERIFY(content<ScriptView>(m_script));

        // The window the user works in, away from the widgets.
        m_terminal.start(QStringLiteral("xterm"), {"-geometry", "80x20+1000+100"});
        // Says only that the process runs. Its window appears later, hence the polling that
        // follows.
        QVERIFY(m_terminal.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Evaluated anew on each try. No active window, one of this program's own, or one
                // missing from the client list doesn't count; the first that passes is taken as
                // the terminal and its id kept for the focus checks.
                const quint64 active = X11Desktop::activeWindow();
                if (active == 0 || QWidget::find(WId(active)) || !stacking().contains(active))
                    return false;
                m_terminalWindow = active;
                return true;
            }(),
            10000);
    }

    void cleanupTestCase()
    {
        m_terminal.kill();
        m_terminal.waitForFinished();
        // The manager refers to the store, so it has to go first.
        m_manager.reset();
        m_store.reset();
        LastScreenSignature::setProvider({});
    }

    void aNoteIsTypedIntoAndSaved()
    {
        NotesWidget* note = content<NotesWidget>(m_note);
        QVERIFY(click(centreOf(note->editor())));
        // Typing must wait until the panel is active, or the first keys would land in the
        // terminal.
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(panel(m_note)->winId()));
        QVERIFY(xdotool({"type", "--delay", "20", "Milk, eggs & bread"}));
        // The model is checked before the file, which separates a lost key from a failed save.
        QTRY_COMPARE(m_note->text("text"), QStringLiteral("Milk, eggs & bread"));
        QVERIFY(!note->editor()->showsPlaceholder());
        // Saved 0.6 s after the last change.
        QTRY_COMPARE_WITH_TIMEOUT(savedConfig(m_store->layoutPath(), m_note->id()).value("text"),
                                  QJsonValue(QStringLiteral("Milk, eggs & bread")), 5000);
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), m_terminalWindow);
    }

    void aTaskIsAddedWithReturn()
    {
        TodoWidget* todo = content<TodoWidget>(m_todo);
        // Anywhere on the list asks for the keyboard; the add field takes the typing.
        QVERIFY(click(centreOf(todo->list())));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(panel(m_todo)->winId()));
        QTRY_VERIFY(todo->addField()->hasFocus());
        // The spaces around the text are deliberate: the stored item is trimmed, while those
        // between the words stay.
        QVERIFY(xdotool({"type", "--delay", "20", "  Call the plumber "}));
        QVERIFY(xdotool({"key", "Return"}));
        QTRY_COMPARE(m_todo->list("items"), QStringList{"0|Call the plumber"});
        QVERIFY(todo->addField()->text().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(
            savedConfig(m_store->layoutPath(), m_todo->id()).value("items").toArray(),
            QJsonArray{QStringLiteral("0|Call the plumber")}, 5000);
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), m_terminalWindow);
    }

    void theCalculatorTakesItsKeys()
    {
        CalculatorWidget* calculator = content<CalculatorWidget>(m_calculator);
        // Clicks close to the upper edge instead of the centre. For a height of 300 the centre is
        // at 149, and 149 - (150 - 12) gives 11.
        QVERIFY(click(centreOf(calculator) - QPoint(0, calculator->height() / 2 - 12)));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(panel(m_calculator)->winId()));
        // Operations are applied as they are typed, without precedence: 2 + 3 is 5, times 4 is 20,
        // not 14.
        QVERIFY(xdotool({"type", "--delay", "30", "2+3*4"}));
        QVERIFY(xdotool({"key", "Return"}));
        QTRY_COMPARE(calculator->engine().display, QStringLiteral("20"));
        QVERIFY(xdotool({"type", "--delay", "30", "7/0="}));
        QTRY_COMPARE(calculator->engine().display, QStringLiteral("Error"));
        // The calculator must recover from the error by keyboard alone, and the new digit has to
        // replace the word rather than follow it.
        QVERIFY(xdotool({"key", "BackSpace", "5"}));
        QTRY_COMPARE(calculator->engine().display, QStringLiteral("5"));
        // Escape clears first, and only then hands the keyboard back.
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_VERIFY(calculator->engine().isClear());
        // Compared at once, without polling: the Escape that cleared the display must not have
        // given up the keyboard as well.
        QCOMPARE(X11Desktop::activeWindow(), quint64(panel(m_calculator)->winId()));
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), m_terminalWindow);
        // A key typed now goes to the terminal, not the calculator.
        QVERIFY(xdotool({"type", "9"}));
        // A fixed wait, because the check is that nothing happens; a polling macro would pass at
        // once, before a stray key could arrive.
        QTest::qWait(200);
        QVERIFY(calculator->engine().isClear());
    }

    // Types into a settings form for the same model the panel shows and watches which files
    // appear. A command run half typed would leave a file with a cut-off name, and the exact list
    // comparisons would fail on it.
    void aCommandRunsOnlyOnceTypedOut()
    {
        // A program that leaves a file named after its argument: every run shows.
        const QString marks = m_dir->filePath(QStringLiteral("marks"));
        QVERIFY(QDir().mkpath(marks));
        const QString mark = m_dir->filePath(QStringLiteral("mark"));
        {
            // The inner scope closes the file before it is run, since Linux refuses to execute a
            // file still open for writing.
            QFile program(mark);
            QVERIFY(program.open(QIODevice::WriteOnly));
            // The folder is put in single quotes, so its path must not contain one. The argument
            // is joined on in double quotes: build-cache creates marks/build-cache.
            program.write(QStringLiteral("#!/bin/sh\ntouch -- '%1/'\"$1\"\n").arg(marks).toUtf8());
        }
        QVERIFY(
            QFile::setPermissions(mark, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_script->setNumber(QStringLiteral("interval"), 0);
        // Sorted by name, so build-cache comes before build-logs whichever file was made first.
        const auto made = [&] {
            return QDir(marks).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        };

        // The settings as Studio's inspector shows them, in a window of their own.
        WidgetConfigForm form(m_script);
        form.setWindowTitle(QStringLiteral("Script settings"));
        form.move(200, 100);
        form.resize(420, 500);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QPlainTextEdit* field = nullptr;
        // The form may hold several text boxes, so the command's is found by its configKey
        // property.
        for (auto* edit : form.findChildren<QPlainTextEdit*>()) {
            if (edit->property("configKey").toString() == QStringLiteral("command"))
                field = edit;
        }
        QVERIFY(field);
        QVERIFY(click(centreOf(field)));
        QTRY_VERIFY(field->hasFocus());

        // Typed key by key, finished with Ctrl+Return: one run, of the whole text.
        QVERIFY(xdotool({"type", "--delay", "40", mark + QStringLiteral(" build-cache")}));
        // Time for a premature run to show itself. It has to stay shorter than
        // FinishedTyping::pause, or the pause alone would start the command.
        QTest::qWait(300);
        QCOMPARE(made(), QStringList());
        QVERIFY(xdotool({"key", "ctrl+Return"}));
        QTRY_COMPARE_WITH_TIMEOUT(made(), QStringList{"build-cache"}, 10000);
        // Ctrl+Return must finish the typing without adding a line break to the command.
        QCOMPARE(field->toPlainText(), mark + QStringLiteral(" build-cache"));

        // Changed by hand and left alone: the pause runs it, once.
        QVERIFY(xdotool({"key", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"}));
        QVERIFY(xdotool({"type", "--delay", "40", "logs"}));
        // Nothing is pressed to finish this time, so the limit is three times the pause, leaving
        // room for the typing pause and the run itself.
        QTRY_COMPARE_WITH_TIMEOUT(made(), (QStringList{"build-cache", "build-logs"}),
                                  3 * FinishedTyping::pause);
        // The approval must hold the whole final text, not the earlier command or a part of the
        // new one.
        QCOMPARE(m_script->text(QStringLiteral("approvedCommand")),
                 mark + QStringLiteral(" build-logs"));
        form.close();
    }
};

QTEST_MAIN(TestX11Typing)
#include "x11_typing.moc"
