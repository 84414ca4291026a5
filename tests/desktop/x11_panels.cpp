// Runs under scripts/with-desktop: a real X server and window manager, real pointer and key
// events from xdotool, and a real terminal holding the focus the user works in.
#include "AppStore.h"
#include "CompositorWatch.h"
#include "DesktopWindowManager.h"
#include "LastScreenSignature.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "TestMode.h"
#include "Ticker.h"
#include "WidgetPanel.h"
#include "X11Desktop.h"
#include "X11HotKeyGrabber.h"
#include "X11Keyboard.h"
#include "X11WindowShape.h"
#include "chrome/ChromeHooks.h"
#include "chrome/EditOverlay.h"
#include "chrome/HairlineBorder.h"
#include "chrome/PanelShadow.h"
#include "chrome/WidgetContextMenu.h"
#include "chrome/WidgetHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

#include <xcb/xcb.h>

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
    return xdotool({"mousemove", QString::number(at.x() + 1), QString::number(at.y() + 1)}) &&
           xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}) &&
           xdotool({"click", "1"});
}

/// The window xdotool says has the keyboard focus.
quint64 xFocus()
{
    QByteArray out;
    return xdotool({"getwindowfocus", "-f"}, &out) ? out.toULongLong() : 0;
}

std::optional<QRect> boundsOf(quint64 id)
{
    for (const auto& w : X11Desktop::clientWindows()) {
        if (w.id == id)
            return w.bounds;
    }
    return std::nullopt;
}

QList<quint64> stacking()
{
    QList<quint64> ids;
    for (const auto& w : X11Desktop::clientWindows())
        ids.append(w.id);
    return ids;
}

/// Counts the presses a window gets.
class PressCounter final : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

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
        m_manager =
            std::make_unique<DesktopWindowManager>(*m_store, *m_displays, *m_session, *m_ticker);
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
        QCOMPARE(seenFirst,
                 (QList<int>{Qt::Key_A, Qt::Key_X, Qt::Key_B, Qt::Key_Space, Qt::Key_C}));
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

    void theShortcutTabAndF6TourTheWidgetsAndEscapeGoesBack()
    {
        // The shortcut's combination, grabbed for real and pressed with xdotool.
        X11HotKeyGrabber grabber;
        QVERIFY(grabber.grab(5, Qt::Key_K, Qt::MetaModifier | Qt::AltModifier));
        connect(&grabber, &HotKeyGrabber::pressed, this, [this](quint32 id) {
            if (id == 5)
                m_manager->enterWidgets();
        });
        QTRY_COMPARE(xFocus(), m_terminalWindow);
        // Reading order: the note (top 280), the clock (top 350), the zone (top 680).
        const quint64 note = panel(m_note)->winId(), clock = panel(m_clock)->winId(),
                      zone = panel(m_zone)->winId();
        QVERIFY(xdotool({"key", "super+alt+k"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), note);
        const auto ring = [this](const WidgetModelPtr& m) {
            return panel(m)->findChild<HairlineBorder*>()->focusRing();
        };
        QTRY_VERIFY(ring(m_note).isValid());
        QCOMPARE(ring(m_note), panel(m_note)->findChild<WidgetHost*>()->accent());
        QVERIFY(xdotool({"key", "Tab"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), clock);
        QTRY_VERIFY(!ring(m_note).isValid());
        QTRY_VERIFY(ring(m_clock).isValid());
        QVERIFY(xdotool({"key", "F6"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), zone);
        QVERIFY(xdotool({"key", "F6"})); // round again to the first
        QTRY_COMPARE(X11Desktop::activeWindow(), note);
        QVERIFY(xdotool({"key", "shift+Tab"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), zone);
        QVERIFY(xdotool({"key", "shift+F6"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), clock);
        // Escape: back to the window the user worked in, however far the keyboard went.
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), m_terminalWindow);
        QTRY_COMPARE(xFocus(), m_terminalWindow);
        grabber.ungrab(5);
    }

    // With the keyboard in a widget, the Menu key or Shift+F10 opens the widget's menu, and
    // its entries are reached with the arrow keys: Duplicate makes a second clock.
    void theMenuKeyAndShiftF10OpenTheWidgetsMenu_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Menu") << "Menu";
        QTest::newRow("Shift+F10") << "shift+F10";
    }
    void theMenuKeyAndShiftF10OpenTheWidgetsMenu()
    {
        QFETCH(QString, key);
        X11HotKeyGrabber grabber;
        QVERIFY(grabber.grab(5, Qt::Key_K, Qt::MetaModifier | Qt::AltModifier));
        connect(&grabber, &HotKeyGrabber::pressed, this, [this](quint32 id) {
            if (id == 5)
                m_manager->enterWidgets();
        });
        QTRY_COMPARE(xFocus(), m_terminalWindow);
        QVERIFY(xdotool({"key", "super+alt+k"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(panel(m_note)->winId()));
        QVERIFY(xdotool({"key", "Tab"}));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(panel(m_clock)->winId()));
        QVERIFY(!QApplication::activePopupWidget());

        QVERIFY(xdotool({"key", key}));
        QTRY_VERIFY(qobject_cast<WidgetContextMenu*>(QApplication::activePopupWidget()));
        auto* menu = static_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << action->text();
        for (const QString& wanted : {"Configure Clock…", "Duplicate", "Remove Widget"})
            QVERIFY2(entries.contains(wanted), qPrintable(entries.join(", ")));
        // Down through the entries to Duplicate, as a keyboard user reaches it.
        for (int i = 0; i < entries.size() && !(menu->activeAction() &&
                                                  menu->activeAction()->text() == "Duplicate");
             ++i) {
            const QAction* before = menu->activeAction();
            QVERIFY(xdotool({"key", "Down"}));
            QTRY_VERIFY(menu->activeAction() && menu->activeAction() != before);
        }
        QCOMPARE(menu->activeAction()->text(), QStringLiteral("Duplicate"));
        QVERIFY(xdotool({"key", "Return"}));
        QTRY_COMPARE(m_store->widgets().size(), 4);
        QCOMPARE(m_store->widgets().last()->kind(), WidgetKind::clock);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        grabber.ungrab(5);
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

    void theKeyboardGoesBackEvenWhenItsWindowWentAway()
    {
        WidgetPanel* note = panel(m_note);
        QVERIFY(click(centreOf(field())));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(note->winId()));
        m_terminal.kill();
        m_terminal.waitForFinished();
        QTRY_VERIFY(!stacking().contains(m_terminalWindow));
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_VERIFY(!note->hasKeyboard());
        QTRY_VERIFY(X11Keyboard::focusedWindow() != quint64(note->winId()));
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

    void blurStepsAskTheServerNothing()
    {
        // Each resize step of a translucent panel sets its blur region: one request, no round
        // trip for the property's name. A no-op request's number counts what went between.
        WidgetPanel* note = panel(m_note);
        xcb_connection_t* c = X11Desktop::connection();
        QVERIFY(c);
        X11WindowShape::setBlurRegion(note->winId(), QRegion(0, 0, 10, 10));
        for (int step = 1; step <= 3; ++step) {
            const unsigned before = xcb_no_operation(c).sequence;
            X11WindowShape::setBlurRegion(note->winId(), QRegion(0, 0, 10 + step, 10));
            const unsigned after = xcb_no_operation(c).sequence;
            QCOMPARE(after - before, 2u); // the property change, then the no-op itself
        }
        X11WindowShape::setBlurRegion(note->winId(), QRegion());
        xcb_flush(c);
    }

    void aShadowMarginOnlyWhileACompositorRuns()
    {
        WidgetPanel* note = panel(m_note);
        WidgetPanel* clock = panel(m_clock);
        const QRect visible =
            ScreenCoordinates::toQt(m_note->frame(), PanelWindow::flipHeight()).toRect();
        QVERIFY(!CompositorWatch::shared().isRunning());
        QVERIFY(note->castsShadow());
        QCOMPARE(note->margin(), 0); // it would show as an opaque band
        QCOMPARE(boundsOf(note->winId()), std::optional<QRect>(visible));
        QVERIFY(!X11WindowShape::cardinals(note->winId(), "_GTK_FRAME_EXTENTS"));

        QProcess compositor;
        compositor.start(QStringLiteral("xcompmgr"), QStringList());
        QVERIFY(compositor.waitForStarted());
        QTRY_VERIFY(CompositorWatch::shared().isRunning());
        const int m = PanelShadow::margin;
        QTRY_COMPARE(note->margin(), m);
        // The visible frame stays where the model puts it; the margin lies around it.
        QTRY_COMPARE(boundsOf(note->winId()), std::optional<QRect>(visible.adjusted(-m, -m, m, m)));
        QCOMPARE(note->frame(), m_note->frame());
        QCOMPARE(note->contentRect(), QRect(QPoint(m, m), visible.size()));
        QCOMPARE(note->findChild<QLineEdit*>()->window(), note);
        QCOMPARE(X11WindowShape::inputRegion(note->winId()), QRegion(note->contentRect()));
        QCOMPARE(X11WindowShape::cardinals(note->winId(), "_GTK_FRAME_EXTENTS"),
                 std::optional<QList<quint32>>({quint32(m), quint32(m), quint32(m), quint32(m)}));
        // Blur behind the rounded shape of the translucent material, from the visible frame's
        // top left corner: the compositor reads it inside the frame extents.
        const auto blur =
            X11WindowShape::cardinals(note->winId(), "_KDE_NET_WM_BLUR_BEHIND_REGION");
        QVERIFY(blur && !blur->isEmpty() && blur->size() % 4 == 0);
        QRegion region;
        for (int i = 0; i < blur->size(); i += 4)
            region += QRect(int(blur->at(i)), int(blur->at(i + 1)), int(blur->at(i + 2)),
                            int(blur->at(i + 3)));
        const QRect inFrame(QPoint(0, 0), note->contentRect().size());
        QCOMPARE(region.boundingRect(), inFrame);
        QVERIFY(!region.contains(inFrame.topLeft())); // rounded corners
        QVERIFY(region.contains(inFrame.center()));

        // A click in the margin reaches what lies below, not the panel; the text field still
        // takes the keyboard. (Presses arrive in order: by the time the second has given the
        // panel the keyboard, the first would have been counted.)
        PressCounter presses;
        note->windowHandle()->installEventFilter(&presses);
        QVERIFY(click(visible.topLeft() + QPoint(-8, -8)));
        QVERIFY(click(centreOf(field())));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(note->winId()));
        QCOMPARE(presses.count, 1);

        // Opaque materials are not blurred behind; a bare widget casts no shadow.
        m_note->setText(QStringLiteral("material"), QStringLiteral("solid"));
        QTRY_VERIFY(!X11WindowShape::cardinals(note->winId(), "_KDE_NET_WM_BLUR_BEHIND_REGION"));
        QCOMPARE(note->margin(), m);
        m_note->setText(QStringLiteral("material"), QStringLiteral("clear"));
        QTRY_COMPARE(note->margin(), 0);
        QTRY_COMPARE(boundsOf(note->winId()), std::optional<QRect>(visible));

        // The compositor goes: so does every margin.
        QCOMPARE(clock->margin(), m);
        compositor.terminate();
        QVERIFY(compositor.waitForFinished());
        QTRY_VERIFY(!CompositorWatch::shared().isRunning());
        QTRY_COMPARE(clock->margin(), 0);
        QTRY_COMPARE(
            boundsOf(clock->winId()),
            std::optional<QRect>(
                ScreenCoordinates::toQt(m_clock->frame(), PanelWindow::flipHeight()).toRect()));
        QVERIFY(!X11WindowShape::cardinals(clock->winId(), "_GTK_FRAME_EXTENTS"));
    }

    void aDragWhoseRegionGoesAwayEnds()
    {
        m_store->edit().setEditing(true);
        WidgetPanel* clock = panel(m_clock);
        EditOverlay* overlay = clock->findChild<WidgetHost*>()->editOverlay();
        QTRY_VERIFY(overlay->isVisible());
        const CodableRect before = m_clock->frame();
        QSignalSpy frames(m_clock.get(), &WidgetModel::frameChanged);
        const QPoint from = clock->mapToGlobal(clock->contentRect().bottomLeft() + QPoint(60, -20));
        QVERIFY(
            xdotool({"mousemove", "--sync", QString::number(from.x()), QString::number(from.y())}));
        QVERIFY(xdotool({"mousedown", "1"}));
        QVERIFY(
            xdotool({"mousemove", QString::number(from.x() - 80), QString::number(from.y() + 60)}));
        QTRY_VERIFY(overlay->isDragging());
        QTRY_VERIFY(!(clock->frame() == before));
        QVERIFY(QGuiApplication::overrideCursor());

        // Edit mode ends from a shortcut while the button is still down.
        m_store->edit().setEditing(false);
        QTRY_VERIFY(!overlay->isDragging());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(clock->frame(), before);
        QVERIFY(xdotool(
            {"mousemove", QString::number(from.x() - 120), QString::number(from.y() + 80)}));
        QVERIFY(xdotool({"mouseup", "1"}));
        QTest::qWait(300); // the release arrives and is ignored
        QCOMPARE(frames.size(), 0);
        QCOMPARE(m_clock->frame(), before);
        const QRect visible = ScreenCoordinates::toQt(before, PanelWindow::flipHeight()).toRect();
        QTRY_COMPARE(boundsOf(clock->winId()), std::optional<QRect>(visible));
    }

    void showingAgainUndoesASizeImposedFromOutside()
    {
        // A tiling window manager resizes panels on its own; shown again, a panel takes its
        // widget's frame back.
        WidgetPanel* p = panel(m_clock);
        const quint64 id = p->winId();
        const QRect wanted = ScreenCoordinates::toQt(m_clock->frame(), PanelWindow::flipHeight())
                                 .toRect()
                                 .marginsAdded(QMargins(p->margin(), p->margin(), p->margin(),
                                                        p->margin()));
        QTRY_COMPARE(boundsOf(id).value_or(QRect()), wanted);
        QVERIFY(xdotool({"windowsize", QString::number(id), "420", "330"}));
        QTRY_COMPARE(boundsOf(id).value_or(QRect()).size(), QSize(420, 330));
        m_store->edit().setAllHidden(true);
        QTRY_VERIFY(!boundsOf(id));
        m_store->edit().setAllHidden(false);
        QTRY_VERIFY(boundsOf(id));
        QTRY_COMPARE(boundsOf(id).value_or(QRect()), wanted);
        QCOMPARE(p->frame(), m_clock->frame());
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
