// Runs under scripts/with-desktop: a real X server and window manager, real pointer and key
// events from xdotool, and a real terminal holding the focus the user works in.
#include "AppStore.h"
#include "DesktopWindowManager.h"
#include "LastScreenSignature.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "TestMode.h"
#include "Ticker.h"
#include "WidgetPanel.h"
#include "X11Desktop.h"
#include "X11Keyboard.h"
#include "chrome/ChromeHooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
bool xdotool(const QStringList& args, QByteArray* output = nullptr)
{
    X11Desktop::flush(); // xdotool runs outside our event loop
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool click(QPoint at)
{
    return xdotool({"mousemove", QString::number(at.x() + 1), QString::number(at.y() + 1)})
           && xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())})
           && xdotool({"click", "1"});
}

/// The window xdotool says has the keyboard focus.
quint64 xFocus()
{
    QByteArray out;
    return xdotool({"getwindowfocus", "-f"}, &out) ? out.toULongLong() : 0;
}

QList<quint64> stacking()
{
    QList<quint64> ids;
    for (const auto& w : X11Desktop::clientWindows())
        ids.append(w.id);
    return ids;
}

/// A note-like content: a title and a text field.
class NoteContent final : public QWidget {
public:
    explicit NoteContent(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Note"), this));
        field = new QLineEdit(this);
        layout->addWidget(field);
        layout->addStretch();
    }
    QLineEdit* field = nullptr;
};
} // namespace

class TestX11Panels final : public QObject {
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
    WidgetModelPtr m_note, m_clock, m_zone;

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
    QLineEdit* field() const { return panel(m_note)->findChild<QLineEdit*>(); }
    QPoint centreOf(QWidget* w) const { return w->mapToGlobal(w->rect().center()); }

private Q_SLOTS:
    void initTestCase()
    {
        TestMode::enable();
        ChromeHooks::current().makeContent = [](const WidgetModelPtr& model, const QColor&,
                                                QWidget* parent) -> QWidget* {
            if (model->kind() == WidgetKind::notes)
                return new NoteContent(parent);
            return nullptr; // the placeholder: nothing to type into
        };
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_dir->path());
        m_store->setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
        m_store->load();
        m_store->setWidgets({});
        m_note = add(WidgetKind::notes, {100, 600, 300, 200});
        m_clock = add(WidgetKind::clock, {500, 600, 260, 130});
        m_zone = add(WidgetKind::zone, {100, 200, 340, 200});
        m_displays = std::make_unique<QtDisplayArrangement>();
        m_session = std::make_unique<SessionSignals>();
        m_ticker = std::make_unique<Ticker>();
        m_manager = std::make_unique<DesktopWindowManager>(*m_store, *m_displays, *m_session,
                                                           *m_ticker);
        m_manager->start();
        QTRY_VERIFY(panel(m_note) && panel(m_note)->isExposed());
        QTRY_VERIFY(panel(m_clock)->isExposed() && panel(m_zone)->isExposed());

        // The window the user works in, away from the widgets.
        m_terminal.start(QStringLiteral("xterm"), {"-geometry", "80x20+1000+500"});
        QVERIFY(m_terminal.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const quint64 active = X11Desktop::activeWindow();
                if (active == 0 || QWidget::find(WId(active)) || !stacking().contains(active))
                    return false;
                m_terminalWindow = active;
                return true;
            }(),
            10000);
    }

    void cleanup()
    {
        m_terminal.kill();
        m_terminal.waitForFinished();
        // The next test's terminal is told from this one by its window.
        QTRY_VERIFY(!stacking().contains(m_terminalWindow));
        m_manager.reset();
        m_store.reset();
        LastScreenSignature::setProvider({});
    }

    void aClickOnNothingToTypeIntoLeavesTheFocus()
    {
        QTRY_COMPARE(xFocus(), m_terminalWindow);
        QVERIFY(click(centreOf(panel(m_clock))));
        QVERIFY(click(centreOf(panel(m_note)->findChild<QLabel*>())));
        // Give the window manager its chance to move the focus, if it would.
        QTest::qWait(400);
        QCOMPARE(X11Desktop::activeWindow(), m_terminalWindow);
        QCOMPARE(xFocus(), m_terminalWindow);
        QCOMPARE(X11Keyboard::inputHint(panel(m_clock)->winId()), std::optional<bool>(false));
        QCOMPARE(X11Keyboard::inputHint(panel(m_note)->winId()), std::optional<bool>(false));
    }

    void aClickOnATextFieldTakesTheKeyboardAtOnce()
    {
        QList<int> seenFirst;
        m_note->installKeyHandler(this, [&](QEvent* event) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            seenFirst.append(key);
            return key == Qt::Key_X; // the widget's own use of a key
        });
        WidgetPanel* note = panel(m_note);
        QVERIFY(click(centreOf(field())));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(note->winId()));
        QTRY_VERIFY(field()->hasFocus());
        QVERIFY(xdotool({"type", "--delay", "30", "axb c"}));
        QTRY_COMPARE(field()->text(), QStringLiteral("ab c"));
        QCOMPARE(seenFirst, (QList<int>{Qt::Key_A, Qt::Key_X, Qt::Key_B, Qt::Key_Space, Qt::Key_C}));
        // Taking the keyboard does not raise the panel out of its layer.
        QVERIFY(X11Desktop::windowStates(note->winId()).contains("_NET_WM_STATE_BELOW"));
        QVERIFY(stacking().indexOf(note->winId()) < stacking().indexOf(m_terminalWindow));

        // Escape gives it back to the terminal.
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), m_terminalWindow);
        QTRY_COMPARE(xFocus(), m_terminalWindow);
        QTRY_VERIFY(!note->hasKeyboard());
        QCOMPARE(X11Keyboard::inputHint(note->winId()), std::optional<bool>(false));
        m_note->removeKeyHandler(this);
    }

    void aClickOnAnotherPanelGivesItBack()
    {
        QVERIFY(click(centreOf(field())));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(panel(m_note)->winId()));
        QVERIFY(click(centreOf(panel(m_clock))));
        QTRY_COMPARE(X11Desktop::activeWindow(), m_terminalWindow);
        QTRY_COMPARE(xFocus(), m_terminalWindow);

        // From one panel to another, the keyboard still goes back to the terminal at the end.
        QVERIFY(click(centreOf(field())));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(panel(m_note)->winId()));
        QVERIFY(click(centreOf(panel(m_zone))));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(panel(m_zone)->winId()));
        QCOMPARE(panel(m_zone)->keyboardReturnsTo(), m_terminalWindow);
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), m_terminalWindow);

        // A click in another program's window takes it as usual.
        QVERIFY(click(centreOf(field())));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(panel(m_note)->winId()));
        const QRect terminal = [&] {
            for (const auto& w : X11Desktop::clientWindows()) {
                if (w.id == m_terminalWindow)
                    return w.bounds;
            }
            return QRect();
        }();
        QVERIFY(click(terminal.center()));
        QTRY_COMPARE(X11Desktop::activeWindow(), m_terminalWindow);
        QTRY_VERIFY(!panel(m_note)->hasKeyboard());
    }

    void aZoneTakesTheKeyboardOnAnyClick()
    {
        WidgetPanel* zone = panel(m_zone);
        QVERIFY(click(centreOf(zone)));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(zone->winId()));
        QVERIFY(X11Desktop::windowStates(zone->winId()).contains("_NET_WM_STATE_BELOW"));
        QVERIFY(stacking().indexOf(zone->winId()) < stacking().indexOf(m_terminalWindow));
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), m_terminalWindow);
    }

    void editModeTypesIntoNothing()
    {
        m_store->edit().setEditing(true);
        QVERIFY(click(centreOf(field())));
        QTest::qWait(400);
        QCOMPARE(X11Desktop::activeWindow(), m_terminalWindow);
        m_store->edit().setEditing(false);
    }
};

QTEST_MAIN(TestX11Panels)
#include "x11_panels.moc"
