// The script widget: the approval boundary and its runs, with real commands that leave marks
// in real files.
#include "AppStore.h"
#include "Catalogue.h"
#include "ConfigEdits.h"
#include "WidgetConfigForm.h"
#include "script/FinishedTyping.h"
#include "script/PillButton.h"
#include "script/ScriptView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

/// How many times a command that appends a line to `mark` ran.
int runsIn(const QString& mark)
{
    QFile file(mark);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

// The mark is written before the output is printed, so once a test sees the output the mark is
// already in the file. The path stands in single quotes and so must not contain one; the output is
// left bare and should be a plain word.
QString marking(const QString& mark, const QString& output = QStringLiteral("ran"))
{
    return QStringLiteral("echo x >> '%1'; echo %2").arg(mark, output);
}

/// The form's command field.
QPlainTextEdit* commandField(const QWidget& form)
{
    for (auto* edit : form.findChildren<QPlainTextEdit*>()) {
        if (edit->property("configKey").toString() == QStringLiteral("command"))
            return edit;
    }
    return nullptr;
}

/// A runner that runs nothing and records what it was asked to run, with each run's context.
struct RecordingRunner {
    QStringList commands;
    QList<QPointer<QObject>> contexts;
    // The completion callback is dropped, so for the loop a started run never ends. The returned
    // function holds a pointer to this recorder, which therefore has to outlive the loop and is
    // declared before it.
    ScriptLoop::Runner runner()
    {
        return [this](const QString& command, double, QObject* context,
                      std::function<void(const ShellResult&)>) {
            commands.append(command);
            contexts.append(context);
        };
    }
};

/// A time far enough ahead that every planned run is due.
QDateTime muchLater()
{
    // An hour exceeds every interval used here, the longest being 30 s. Passing this to poll()
    // tests a later moment without waiting for it.
    return QDateTime::currentDateTime().addSecs(3600);
}

} // namespace

// The tests use real shell commands and judge them by what they leave behind: lines in a mark
// file, a process id, or the output shown. Where it matters what was asked for rather than what
// ran, RecordingRunner takes the shell's place. The command runs when the stored approval equals
// it exactly, so most tests set both settings to the same text.
class TestScriptWidget : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AppStore> m_store;
    QString m_mark;

    // The model points at the store that init() made for this test. cleanup() deletes that store
    // after the test function has returned, when its local models are gone. `hidden` sets the
    // user's own hiding, which is not the same as being covered through setVisible().
    WidgetModelPtr make(const ConfigMap& config, bool hidden = false)
    {
        WidgetItem item;
        item.kind = WidgetKind::script;
        item.frame = {10, 20, 300, 140};
        item.config = config;
        item.hidden = hidden;
        auto model = std::make_shared<WidgetModel>(item);
        model->setStore(m_store.get());
        return model;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_store = std::make_unique<AppStore>(m_dir.path());
        // The folder serves the whole run, so each data row gets a mark file of its own. Tests
        // without rows share one name, and removing the file below lets each start from zero. The
        // row's tag becomes part of a file name and of a quoted shell word, so a row that uses the
        // mark can't have a slash or a single quote in its tag.
        m_mark = m_dir.filePath(QStringLiteral("mark-%1").arg(QTest::currentDataTag()));
        QFile::remove(m_mark);
    }
    void cleanup() { m_store.reset(); }

    void approvalDecidesWhetherTheCommandRuns_data()
    {
        QTest::addColumn<bool>("typedInForm");
        QTest::addColumn<QString>("approvedSuffix"); // appended to the command; "-" for none
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("runs");
        QTest::newRow("typed") << true << QString() << false << true;
        QTest::newRow("approved exact text") << false << QString() << false << true;
        QTest::newRow("imported, no approval") << false << QStringLiteral("-") << false << false;
        // Approval covers the exact text, not its beginning: a command that differs from the
        // approved one by anything, even the single space in the next row, has to be asked about
        // again.
        QTest::newRow("changed text") << false << QStringLiteral("; rm -rf ~") << false << false;
        QTest::newRow("one trailing space") << false << QStringLiteral(" ") << false << false;
        QTest::newRow("hidden, approved") << false << QString() << true << false;
    }
    // Gets a command into the model either through the settings form or straight into the config,
    // then checks that it ran exactly once or not at all. An interval of 0 means a single run, so
    // a count of 1 is final.
    void approvalDecidesWhetherTheCommandRuns()
    {
        QFETCH(bool, typedInForm);
        QFETCH(QString, approvedSuffix);
        QFETCH(bool, hidden);
        QFETCH(bool, runs);
        const QString command = marking(m_mark);
        ConfigMap config{{"interval", ConfigValue(0)}};
        WidgetModelPtr model;
        if (typedInForm) {
            // Typed into the settings form, as a user does.
            model = make(config, hidden);
            WidgetConfigForm form(model);
            form.show();
            QPlainTextEdit* field = nullptr;
            for (auto* edit : form.findChildren<QPlainTextEdit*>()) {
                if (edit->property("configKey").toString() == QStringLiteral("command"))
                    field = edit;
            }
            QVERIFY(field);
            field->setPlainText(command);
            // Setting the text alone commits nothing; Ctrl+Return stores the command together with
            // its approval. The form is gone before the view below is made, so the view sees just
            // what was stored.
            QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        } else {
            config.insert("command", ConfigValue(command));
            // "-" leaves the approval out, as opposed to an approval that differs. Without a
            // suffix the two texts are equal and the command may run.
            if (approvedSuffix != QStringLiteral("-"))
                config.insert("approvedCommand", ConfigValue(command + approvedSuffix));
            model = make(config, hidden);
        }
        ScriptView view(model);
        view.resize(300, 140);
        view.show();
        if (runs) {
            QCOMPARE(view.page(), QStringLiteral("text"));
            QTRY_COMPARE_WITH_TIMEOUT(view.shownOutput(), QStringLiteral("ran"), 10000);
            QCOMPARE(runsIn(m_mark), 1);
            return;
        }
        // Time passing changes nothing: no run is ever started.
        view.loop().poll(muchLater());
        QCoreApplication::processEvents();
        QCOMPARE(view.loop().runsStarted(), 0);
        QCOMPARE(runsIn(m_mark), 0);
        if (!hidden) {
            QCOMPARE(view.page(), QStringLiteral("approval"));
            auto* shown = view.findChild<QPlainTextEdit*>(QStringLiteral("approvalCommand"));
            QVERIFY(shown);
            // The user has to see the very text that the button would approve.
            QCOMPARE(shown->toPlainText(), command);
        }
    }

    void aCommandRunsOnlyOnceTypingIsFinished_data()
    {
        QTest::addColumn<QString>("finish"); // how the user ends typing
        QTest::newRow("Ctrl+Return") << QStringLiteral("ctrl+return");
        QTest::newRow("Ctrl+Enter on the keypad") << QStringLiteral("ctrl+enter");
        QTest::newRow("focus leaves the field") << QStringLiteral("focus");
        QTest::newRow("a pause in typing") << QStringLiteral("pause");
    }
    // Types a command of two lines, checks that nothing has been stored or run, then ends the
    // typing in one of four ways. Each must store the command and its approval once and start one
    // run.
    void aCommandRunsOnlyOnceTypingIsFinished()
    {
        QFETCH(QString, finish);
        auto model = make({{"interval", ConfigValue(0)}});
        RecordingRunner recorder;
        ScriptLoop loop(model, recorder.runner());
        WidgetConfigForm form(model);
        form.show();
        form.activateWindow();
        // Focus events reach the active window alone, and the row in which focus leaves the field
        // depends on them.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QPlainTextEdit* field = commandField(form);
        QVERIFY(field);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        // Key by key, with the events of each handled, as a user types; Return adds a line.
        const QString first = QStringLiteral("rm -rf ~/build/cache");
        const QString second = QStringLiteral("ls ~/build");
        for (const QChar c : first) {
            QTest::keyClick(field, c.toLatin1());
            QCoreApplication::processEvents();
        }
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, second);
        // Half the pause is too short to count as finished, so the checks below still find nothing
        // stored.
        QTest::qWait(FinishedTyping::pause / 2);
        const QString typed = first + QLatin1Char('\n') + second;
        QCOMPARE(field->toPlainText(), typed);
        QCOMPARE(recorder.commands, QStringList());
        QCOMPARE(model->text("command"), QString());
        QCOMPARE(model->text("approvedCommand"), QString());

        if (finish == QLatin1String("ctrl+return")) {
            QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        } else if (finish == QLatin1String("ctrl+enter")) {
            QTest::keyClick(field, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        } else if (finish == QLatin1String("focus")) {
            auto* title = form.findChild<QLineEdit*>(QStringLiteral("title"));
            QVERIFY(title);
            title->setFocus();
        }
        // The row for a pause does nothing in the branches above; it is this wait, twice the
        // pause, that lets the time run out.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.commands, QStringList{typed}, 2 * FinishedTyping::pause);
        QCOMPARE(field->toPlainText(), typed); // the shortcut adds no line
        QCOMPARE(model->text("command"), typed);
        QCOMPARE(model->text("approvedCommand"), typed);
        // Nothing more comes of that text.
        QTest::qWait(FinishedTyping::pause + 200);
        QCOMPARE(recorder.commands.size(), 1);
    }

    // Closing the form counts as the end of typing: the text still in the field is stored while
    // the form is being destroyed, and the loop, which outlives it, starts the run.
    void closingTheFormKeepsTheCommandBeingTyped()
    {
        auto model = make({{"interval", ConfigValue(0)}});
        RecordingRunner recorder;
        ScriptLoop loop(model, recorder.runner());
        {
            WidgetConfigForm form(model);
            form.show();
            QPlainTextEdit* field = commandField(form);
            QVERIFY(field);
            QTest::keyClicks(field, QStringLiteral("uptime"));
            QCOMPARE(recorder.commands, QStringList());
        } // closed within the pause, the field still holding the text
        QCOMPARE(model->text("command"), QStringLiteral("uptime"));
        QCOMPARE(recorder.commands, QStringList{"uptime"});
    }

    void committingANewCommandStopsTheOneRunning()
    {
        // The first command records its shell's process id and runs on.
        const QString pidFile = m_dir.filePath(QStringLiteral("first.pid"));
        // `$$` is the shell's own process id. The sleep of 60 s is longer than all the waits that
        // follow put together, so the process can't be gone by their end unless it was stopped.
        const QString first = QStringLiteral("echo $$ > '%1'; sleep 60").arg(pidFile);
        auto model = make({{"interval", ConfigValue(0)}});
        ScriptView view(model);
        view.show();
        WidgetConfigForm form(model);
        form.show();
        QPlainTextEdit* field = commandField(form);
        QVERIFY(field);
        field->setPlainText(first);
        QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        // Waits for content and not just for the file, because the shell creates the file before
        // echo writes to it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 10000);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // On Linux this folder exists as long as the process does, and also until its parent has
        // collected a dead one. Its absence shows that the first shell has been stopped and
        // cleaned up.
        const QString proc =
            QStringLiteral("/proc/") + QString::fromLatin1(file.readAll().trimmed());
        QVERIFY(QFileInfo::exists(proc));
        QVERIFY(view.loop().running());

        // With everything selected, the first key replaces the old command instead of adding to
        // it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("echo second"));
        QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(view.shownOutput(), QStringLiteral("second"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(proc), 5000);
    }

    // Approval does not travel with an exported layout. The command arrives unchanged, the view
    // asks first, and one click on the button stores the approval and runs it.
    void importedCommandRunsOnlyAfterAllowAndRun()
    {
        // A layout exported with an approved command that leaves a mark.
        const QString command = marking(m_mark, QStringLiteral("imported"));
        {
            QTemporaryDir other;
            AppStore source(other.path());
            source.load();
            const WidgetModelPtr script = source.addWidget(*Catalogue::preset("script"));
            // withCommand() sets the command and its approval together, so the command counts as
            // approved in the store it comes from.
            script->setConfig(ConfigEdits::withCommand(script->config(), command));
            script->setNumber("interval", 0);
            QVERIFY(source.exportSettings(m_dir.filePath("layout-export.json")));
        }
        m_store->load();
        QVERIFY(m_store->importSettings(m_dir.filePath("layout-export.json")));
        WidgetModelPtr imported;
        for (const WidgetModelPtr& m : m_store->widgets()) {
            if (m->kind() == WidgetKind::script)
                imported = m;
        }
        QVERIFY(imported);
        // The text has to come through untouched, since the user is about to approve exactly this.
        QCOMPARE(imported->text("command"), command);

        ScriptView view(imported);
        view.resize(300, 140);
        view.show();
        QCOMPARE(view.page(), QStringLiteral("approval"));
        view.loop().poll(muchLater());
        view.refreshButton()->click(); // hidden while asking; even a click runs nothing
        QCoreApplication::processEvents();
        QCOMPARE(view.loop().runsStarted(), 0);
        QCOMPARE(runsIn(m_mark), 0);

        QTest::mouseClick(view.allowButton(), Qt::LeftButton);
        QCOMPARE(imported->text("approvedCommand"), command);
        QTRY_COMPARE_WITH_TIMEOUT(view.shownOutput(), QStringLiteral("imported"), 10000);
        QCOMPARE(view.page(), QStringLiteral("text"));
        QCOMPARE(runsIn(m_mark), 1);

        // Editing it in the form afterwards runs the new text without asking.
        const QString edited = marking(m_mark, QStringLiteral("edited"));
        // The same call that the export above was made with: the new text brings its own approval,
        // so the view doesn't go back to asking.
        imported->setConfig(ConfigEdits::withCommand(imported->config(), edited));
        QTRY_COMPARE_WITH_TIMEOUT(view.shownOutput(), QStringLiteral("edited"), 10000);
        // The edited command appends to the same mark file, so the count includes the imported
        // command's run.
        QCOMPARE(runsIn(m_mark), 2);
    }

    void coveredWidgetWithOutputWaitsUntilVisible()
    {
        const QString command = marking(m_mark);
        auto model = make({{"command", ConfigValue(command)},
                           {"approvedCommand", ConfigValue(command)},
                           {"interval", ConfigValue(5)}});
        ScriptView view(model);
        view.show();
        QTRY_COMPARE_WITH_TIMEOUT(runsIn(m_mark), 1, 10000);
        // The next run is planned when the current one ends, so nextRunAt() has a value only after
        // this wait.
        QTRY_VERIFY(!view.loop().running());
        QVERIFY(view.loop().nextRunAt().has_value());

        model->setVisible(false); // covered
        view.loop().poll(muchLater());
        // Once there is output to show, a covered widget lets even an overdue run wait.
        QCOMPARE(view.loop().runsStarted(), 1);

        model->setVisible(true); // the run that was due starts at once
        view.loop().poll(muchLater());
        QTRY_COMPARE_WITH_TIMEOUT(runsIn(m_mark), 2, 10000);
    }

    void coveredWidgetWithoutOutputKeepsRunning()
    {
        // Prints nothing: the widget has nothing to show, so covering it pauses nothing.
        const QString command = QStringLiteral("echo x >> '%1'").arg(m_mark);
        auto model = make({{"command", ConfigValue(command)},
                           {"approvedCommand", ConfigValue(command)},
                           {"interval", ConfigValue(2)}});
        ScriptView view(model);
        view.show();
        QTRY_COMPARE_WITH_TIMEOUT(runsIn(m_mark), 1, 10000);
        model->setVisible(false); // covered
        // One run could have been under way when the widget was covered, but not two. A third line
        // therefore proves that a run was started afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(runsIn(m_mark) >= 3, 15000);
        QVERIFY(view.loop().output().isEmpty());
    }

    void intervalPlansTheNextRun_data()
    {
        QTest::addColumn<double>("interval");
        QTest::addColumn<qint64>("expectedWaitSeconds"); // -1: no further run
        QTest::newRow("0 runs once") << 0.0 << qint64(-1);
        QTest::newRow("negative runs once") << -5.0 << qint64(-1);
        QTest::newRow("1 waits the shortest 2 s") << 1.0 << qint64(2);
        QTest::newRow("30") << 30.0 << qint64(30);
    }
    // The view is never shown here; its loop runs all the same, because the model is neither
    // hidden nor covered.
    void intervalPlansTheNextRun()
    {
        QFETCH(double, interval);
        QFETCH(qint64, expectedWaitSeconds);
        const QString command = QStringLiteral("echo hi");
        auto model = make({{"command", ConfigValue(command)},
                           {"approvedCommand", ConfigValue(command)},
                           {"interval", ConfigValue(interval)}});
        ScriptView view(model);
        QTRY_COMPARE_WITH_TIMEOUT(view.loop().output(), QStringLiteral("hi"), 10000);
        QTRY_VERIFY(!view.loop().running());
        // Taken after the run was seen to end, so the wait measured from here is a little shorter
        // than the planned one. For 30 s anything above 28000 ms and up to 30000 ms passes.
        const QDateTime finished = QDateTime::currentDateTime();
        if (expectedWaitSeconds < 0) {
            QVERIFY(!view.loop().nextRunAt());
            view.loop().poll(muchLater());
            QCOMPARE(view.loop().runsStarted(), 1);
        } else {
            QVERIFY(view.loop().nextRunAt());
            const qint64 wait = finished.msecsTo(*view.loop().nextRunAt());
            QVERIFY2(wait <= expectedWaitSeconds * 1000 && wait > expectedWaitSeconds * 1000 - 2000,
                     qPrintable(QString::number(wait)));
        }
    }

    // What the command wrote to its error stream is shown in place of output, and the exit code 3
    // makes ok() false. The page stays the one chosen for display, so a failure doesn't change the
    // layout.
    void failureShowsTheRunnersTextInRed()
    {
        const QString command = QStringLiteral("echo broken >&2; exit 3");
        auto model = make({{"command", ConfigValue(command)},
                           {"approvedCommand", ConfigValue(command)},
                           {"interval", ConfigValue(0)},
                           {"display", ConfigValue("big")}});
        ScriptView view(model);
        view.show();
        QTRY_COMPARE_WITH_TIMEOUT(view.shownOutput(), QStringLiteral("broken"), 10000);
        QCOMPARE(view.page(), QStringLiteral("big"));
        QVERIFY(!view.loop().ok());
    }

    void unrulyOutputIsShownBounded_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("ok");
        // Random bytes, then a zero byte and a terminal sequence that clears the screen. The exit
        // status is that of printf, so the run counts as a success.
        QTest::newRow("binary") << QStringLiteral("head -c 4096 /dev/urandom; printf '\\0\\033[2J'")
                                << true;
        // The command would print 100 million bytes. Cutting it off at the cap counts as a
        // failure, which is why `ok` is false here.
        QTest::newRow("100 MB, cut at the cap")
            << QStringLiteral("yes | head -c 100000000") << false;
    }
    void unrulyOutputIsShownBounded()
    {
        QFETCH(QString, command);
        QFETCH(bool, ok);
        auto model = make({{"command", ConfigValue(command)},
                           {"approvedCommand", ConfigValue(command)},
                           {"interval", ConfigValue(0)},
                           {"display", ConfigValue("mono")}});
        ScriptView view(model);
        view.resize(300, 140);
        view.show();
        // The count is checked too, because "not running" is also true before the first run
        // starts.
        QTRY_VERIFY_WITH_TIMEOUT(view.loop().runsStarted() == 1 && !view.loop().running(), 20000);
        QCOMPARE(view.loop().ok(), ok);
        QVERIFY(!view.shownOutput().isEmpty());
        // A byte that isn't valid UTF-8 becomes one replacement character, which takes three bytes
        // when encoded again. Binary output may therefore grow to three times the cap.
        QVERIFY(view.shownOutput().toUtf8().size() <= 3 * CommandRunner::outputCap);
        QCOMPARE(view.page(), QStringLiteral("text"));
    }

    // With no command there is nothing to approve, so the text page with its hint appears and not
    // the approval page. The hint is in place as soon as the view is made, before it is shown.
    void emptyCommandAsksForOne()
    {
        auto model = make({});
        ScriptView view(model);
        QCOMPARE(view.page(), QStringLiteral("text"));
        QCOMPARE(view.shownOutput(), QStringLiteral("Set a command in Configure…"));
        QCOMPARE(view.loop().runsStarted(), 0);
    }
};

QTEST_MAIN(TestScriptWidget)
#include "tst_scriptwidget.moc"
