// Studio for screen readers and the keyboard: every Tab stop of every section has a spoken name,
// segmented pickers and theme swatches are radio groups worked with the arrow keys, and the
// gallery's buttons and symbol tiles say what they are in words.
#include "AppStore.h"
#include "Catalogue.h"
#include "OrganizerRule.h"
#include "SegmentedPicker.h"
#include "Studio.h"
#include "StudioWindow.h"
#include "SymbolTile.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Drives a live Studio window over a store in a temporary directory and reads it back through
// QAccessible, the interface that assistive technology uses. Tests first put the store and the
// selection in the state they need, then call open(), then look up widgets by object name under
// the window's section view. The keyboard is exercised with key presses sent straight to widgets,
// and the outcome is read from the window's own focus widget, the store or the accessible state.
// Tab order is collected by walk(), which repeats tabFrom() until a stop comes round again. The
// fixture is rebuilt for each data row, so no row sees what another changed.
QString spoken(QObject* object, QAccessible::Text text = QAccessible::Name)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(text) : QString();
}

QAccessible::Role role(QObject* object)
{
    // Qt's accessibility cache owns the interface, so it is not deleted here. An object without
    // one gives NoRole, which fails the role comparisons instead of crashing.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->role() : QAccessible::NoRole;
}

/// Where a widget sits, for a failure message: its class, object name and those of its parents.
QString describe(const QWidget* w)
{
    QStringList path;
    // The widget and at most three ancestors, prepended so that the outermost comes first and the
    // widget itself last.
    for (const QObject* o = w; o && path.size() < 4; o = o->parent())
        path.prepend(QString::fromLatin1(o->metaObject()->className()) +
                     (o->objectName().isEmpty() ? QString() : u'#' + o->objectName()));
    return path.join(u'/');
}

// The focus chain also holds disabled, hidden and click-only widgets, so each candidate is
// filtered here. isVisibleTo() asks whether the widget would show if the window did, which does
// not depend on the window being on screen. A widget with a focus proxy is skipped because focus
// given to it lands on the proxy.
bool isTabStop(const QWidget* w, const QWidget* window)
{
    return w->window() == window && w->isVisibleTo(window) && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}
} // namespace

// One instance serves all the rows; init() and cleanup() replace its members around each. The
// members are declared in dependency order, so the implicit destructor also takes them down from
// Studio back to the directory.
class TestStudioAccessibility final : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppStore> m_store;
    // Built on a reference to the store, so it has to be destroyed before m_store.
    std::unique_ptr<Studio> m_studio;

    // Opens the section and lets pending work settle before a test looks at widgets. The window
    // pointer belongs to the Studio and is of no use after cleanup().
    StudioWindow* open(StudioSection section)
    {
        m_studio->open(section);
        StudioWindow* window = m_studio->window();
        // Sections replaced on the way are deleted later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Runs the events already queued, so that work posted while the section opened is done
        // before the caller searches it.
        QTest::qWait(0);
        return window;
    }

    /// The widget after `from` that Tab reaches: the window's focus moved by a Tab key press,
    /// or, where the focused control keeps Tab for itself (a text editor), the next stop of the
    /// focus chain.
    static QWidget* tabFrom(QWidget* window, QWidget* from)
    {
        // The key goes to the widget itself, so the step does not depend on the window being
        // active on the test platform. For the same reason the result is read from the window's
        // focusWidget() and not from the application's.
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* now = window->focusWidget();
        if (now && now != from)
            return now;
        // The chain is circular, so this ends at `from` when no other stop exists. Returning
        // `from` then tells walk() that it is finished.
        for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain()) {
            if (isTabStop(w, window)) {
                w->setFocus(Qt::TabFocusReason);
                return w;
            }
        }
        return from;
    }

    /// Walks the window with Tab from its first stop round to it again; the stops met.
    static QList<QWidget*> walk(QWidget* window)
    {
        QWidget* first = nullptr;
        // Starts after the window itself and stops on coming back to it. With no stop at all the
        // result is an empty list, which the caller's minimum count rejects.
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
            if (isTabStop(w, window)) {
                first = w;
                break;
            }
        }
        if (!first)
            return {};
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops{first};
        // The bound keeps a faulty focus order from hanging the test.
        for (int i = 0; i < 500; ++i) {
            QWidget* next = tabFrom(window, stops.last());
            // A repeat of any stop ends the walk, not just a return to the first: an order such as
            // A, B, C, B would otherwise circle between B and C.
            if (next == first || stops.contains(next))
                break;
            stops.append(next);
        }
        return stops;
    }

private Q_SLOTS:
    // Qt Test calls this before every data row, but after the _data function, so the _data
    // functions cannot use the store or Studio. The order matters: the store needs the directory's
    // path and Studio needs the loaded store.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_dir->path());
        m_store->load();
        m_studio = std::make_unique<Studio>(*m_store);
    }
    void cleanup()
    {
        // Studio goes first because it refers to the store. The directory stays until the next
        // init() replaces it, so it outlives both.
        m_studio.reset();
        m_store.reset();
    }

    void everyTabStopHasAName_data()
    {
        // The section travels as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("preset"); // My Desktop: a widget of this preset selected
        QTest::addColumn<bool>("tintAndPicture");
        for (StudioSection section : allStudioSections())
            QTest::newRow(qPrintable(studioSectionName(section)))
                << int(section) << QString() << false;
        // Rows that exist only with something to show: a rule, a second profile.
        QTest::newRow("organizer: a rule") << int(StudioSection::organizer) << QString() << false;
        QTest::newRow("profiles: two") << int(StudioSection::profiles) << QString() << false;
        // Every kind's form, and the look form with all its rows.
        for (const WidgetPreset& preset : Catalogue::presets())
            QTest::newRow(qPrintable(QStringLiteral("desktop: ") + preset.id))
                << int(StudioSection::desktop) << preset.id << false;
        QTest::newRow("desktop: tinted with a picture")
            << int(StudioSection::desktop) << Catalogue::presets().first().id << true;
    }
    void everyTabStopHasAName()
    {
        QFETCH(int, section);
        QFETCH(QString, preset);
        QFETCH(bool, tintAndPicture);
        // The extra setup is chosen by the row's name, so renaming the row in the _data function
        // without changing this text would silently turn it into a repeat of the plain section.
        if (QByteArray(QTest::currentDataTag()) == "organizer: a rule")
            m_store->setRules({OrganizerRule{}});
        if (QByteArray(QTest::currentDataTag()) == "profiles: two")
            m_store->addProfile("Work", false);
        if (!preset.isEmpty()) {
            const WidgetModelPtr model = m_store->addWidget(*Catalogue::preset(preset));
            QVERIFY(model);
            // Only the stored texts are set; the test writes no picture at that path.
            if (tintAndPicture) {
                model->setText("tintHex", "#FF8800");
                model->setText("bgImage", m_dir->filePath("picture.png"));
            }
            // The selection is made before the section opens, so the page opens with this widget's
            // form to show.
            m_studio->state().setSelectedWidget(model->id());
        }
        StudioWindow* window = open(StudioSection(section));
        const QList<QWidget*> stops = walk(window);
        // At least five stops are required. Without this check an empty walk would leave the loop
        // nothing to test and the row would pass.
        QVERIFY(stops.size() > 4); // the sidebar, the edit card and quit at least, and the page

        // Failures are gathered and reported together, so one run lists every nameless stop of the
        // section.
        QStringList unnamed;
        for (QWidget* stop : stops) {
            if (spoken(stop).trimmed().isEmpty())
                unnamed << describe(stop);
            // A list reports its current row as the focused object: the row needs a name too.
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(stop);
            // focusChild() may give null or the control itself; both are passed over, so a
            // nameless control is not reported a second time as its own row.
            QAccessibleInterface* row = iface ? iface->focusChild() : nullptr;
            if (row && row != iface && row->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << describe(stop) + QStringLiteral(" (its current row)");
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    }

    // Each row gives the picker's object name, the spoken name expected for its group, the index
    // chosen at the start, the key pressed and the index expected afterwards.
    void segmentedPickersAreRadioGroups_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("appearance: right") << "appearance"
                                           << "Appearance" << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("appearance: down") << "appearance"
                                          << "Appearance" << 1 << int(Qt::Key_Down) << 2;
        // Right from 2 comes round to 0, which makes index 2 the last of three segments.
        QTest::newRow("appearance: right wraps") << "appearance"
                                                 << "Appearance" << 2 << int(Qt::Key_Right) << 0;
        // Left from 0 comes round to 3, the last of four segments.
        QTest::newRow("font: left wraps") << "font"
                                          << "Font" << 0 << int(Qt::Key_Left) << 3;
        QTest::newRow("font: up") << "font"
                                  << "Font" << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("clock style: right") << "style"
                                            << "Style" << 0 << int(Qt::Key_Right) << 1;
    }
    void segmentedPickersAreRadioGroups()
    {
        QFETCH(QString, picker);
        QFETCH(QString, row);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        StudioSection section = StudioSection::appearance;
        // The style picker is part of a widget's form, so a clock has to exist and be selected
        // before the desktop section opens. The other pickers are on the appearance page.
        if (picker == "style") { // a clock's form on My Desktop
            const WidgetModelPtr clock = m_store->addWidget(*Catalogue::preset("clock.digital"));
            m_studio->state().setSelectedWidget(clock->id());
            section = StudioSection::desktop;
        }
        StudioWindow* window = open(section);
        auto* p = window->sectionView()->findChild<SegmentedPicker*>(picker);
        QVERIFY(p);
        // Set from code before the signal spy exists, so the single activation counted below can
        // only come from the key press.
        p->setCurrentIndex(from);

        // A group named after its row, of radio buttons named after their segments.
        QCOMPARE(role(p), QAccessible::Grouping);
        QCOMPARE(spoken(p), row);
        for (int i = 0; i < p->count(); ++i) {
            QCOMPARE(role(p->segment(i)), QAccessible::RadioButton);
            QCOMPARE(spoken(p->segment(i)), p->segment(i)->toolTip());
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(p->segment(i));
            QVERIFY(iface->state().checkable);
            // The state flags are one-bit integer fields; the cast gives QCOMPARE two operands of
            // type bool.
            QCOMPARE(bool(iface->state().checked), i == from);
            // Only the chosen segment takes Tab.
            QCOMPARE(bool(p->segment(i)->focusPolicy() & Qt::TabFocus), i == from);
        }

        // The arrow keys move the choice and the focus with it, as the user's choice.
        QSignalSpy activated(p, &SegmentedPicker::activated);
        p->segment(from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(p->segment(from), Qt::Key(key));
        QCOMPARE(p->currentIndex(), to);
        // Exactly one signal per key press, carrying the new index: a second one would mean the
        // choice was applied twice.
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toInt(), to);
        QCOMPARE(window->focusWidget(), p->segment(to));
        // The Tab stop travels with the choice. If the old segment kept it, Tab would stop twice
        // in the same group.
        QVERIFY(p->segment(to)->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(p->segment(from)->focusPolicy() & Qt::TabFocus));
        QVERIFY(QAccessible::queryAccessibleInterface(p->segment(to))->state().checked);
    }

    void themeSwatchesAreARadioGroup()
    {
        StudioWindow* window = open(StudioSection::appearance);
        auto swatches = window->sectionView()->findChildren<QPushButton*>("themeSwatch");
        QVERIFY(swatches.size() > 2);
        // Swatch i is compared with built-in theme i, so the buttons must be created in the order
        // of that list. With a fresh store the first theme is the chosen one and holds the only
        // Tab stop.
        for (int i = 0; i < swatches.size(); ++i) {
            QCOMPARE(role(swatches[i]), QAccessible::RadioButton);
            QCOMPARE(spoken(swatches[i]), builtInThemes().at(i).name);
            QCOMPARE(bool(swatches[i]->focusPolicy() & Qt::TabFocus), i == 0);
        }
        // Right chooses the next theme; the rebuilt swatches keep the keyboard on the chosen one.
        swatches[0]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(swatches[0], Qt::Key_Right);
        QCOMPARE(m_store->theme().theme(), builtInThemes().at(1));
        // The swatches are searched for again on each try, because the pointers collected above
        // may refer to buttons that the rebuild has replaced. The retry allows for a rebuild that
        // finishes after the key press returns.
        QTRY_COMPARE(window->focusWidget(),
                     window->sectionView()->findChildren<QPushButton*>("themeSwatch").at(1));
        QVERIFY(window->focusWidget()->focusPolicy() & Qt::TabFocus);
        // Sent to the widget that has focus now, not to an entry of the old list.
        QTest::keyClick(window->focusWidget(), Qt::Key_Left);
        QCOMPARE(m_store->theme().theme(), builtInThemes().at(0));
    }

    void galleryButtonsSayWhatTheyAdd()
    {
        StudioWindow* window = open(StudioSection::gallery);
        QSet<QString> names;
        const auto buttons = window->sectionView()->findChildren<QPushButton*>("add");
        // One add button per preset.
        QCOMPARE(buttons.size(), Catalogue::presets().size());
        for (QPushButton* button : buttons) {
            const auto preset = Catalogue::preset(button->property("presetId").toString());
            QVERIFY(preset);
            QCOMPARE(spoken(button), QStringLiteral("Add %1 to Desktop").arg(preset->title));
            names.insert(spoken(button));
        }
        // A set drops duplicates, so equal sizes prove that no two buttons are spoken alike.
        QCOMPARE(names.size(), buttons.size());
        // The name is read from the same button after the click, so the gallery has to update it
        // in place and not replace it.
        buttons.first()->click();
        QCOMPARE(
            spoken(buttons.first()),
            QStringLiteral("%1 Added to Desktop")
                .arg(Catalogue::preset(buttons.first()->property("presetId").toString())->title));
        QCOMPARE(spoken(window->sectionView()->findChild<QLineEdit*>("search")),
                 QStringLiteral("Search Widgets"));
    }

    void myDesktopRowsAreSpoken()
    {
        const WidgetModelPtr clock = m_store->addWidget(*Catalogue::preset("clock.digital"));
        // Hidden before the section opens, so that the list has a row with the extra word.
        clock->setHidden(true);
        StudioWindow* window = open(StudioSection::desktop);
        auto* list = window->sectionView()->findChild<QListWidget*>("widgetList");
        QCOMPARE(spoken(list), QStringLiteral("Widgets"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
        QStringList rows;
        for (int i = 0; i < iface->childCount(); ++i)
            rows << iface->child(i)->text(QAccessible::Name);
        QStringList expected;
        // The expected rows follow the store's order. The kind is added only where it differs from
        // the title: title T of kind K gives "T, K", and "T, K, Hidden" when hidden, while equal
        // titles give just "T".
        for (const WidgetModelPtr& model : m_store->widgets()) {
            QString text = model->title();
            if (Catalogue::kindTitle(model->kind()) != model->title())
                text += ", " + Catalogue::kindTitle(model->kind());
            expected << (model->hidden() ? text + ", Hidden" : text);
        }
        QCOMPARE(rows, expected);
        // Makes sure the hidden case was really met; it relies on the newly added clock being the
        // last row.
        QVERIFY(rows.last().endsWith(", Hidden"));
    }

    void symbolsInWords_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("words");
        // The final "fill" is dropped, the remaining dots become spaces and the first letter is
        // raised: tray.full.fill gives "Tray full".
        QTest::newRow("dotted, filled") << "tray.full.fill"
                                        << "Tray full";
        QTest::newRow("with a size") << "square.grid.3x2.fill"
                                     << "Square grid 3x2";
        QTest::newRow("one word") << "power"
                                  << "Power";
        QTest::newRow("unfilled") << "macwindow.on.rectangle"
                                  << "Macwindow on rectangle";
        // A lone "fill" is kept, since dropping it would leave the tile without a name.
        QTest::newRow("only fill") << "fill"
                                   << "Fill";
        QTest::newRow("empty") << ""
                               << "";
    }
    void symbolsInWords()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, words);
        QCOMPARE(SymbolTile::spokenName(symbol), words);
        // A tile with no parent that is never shown: its name and tool tip must be in place from
        // construction.
        SymbolTile tile(symbol, "#FF0000", 20);
        QCOMPARE(spoken(&tile), words);
        QCOMPARE(tile.toolTip(), words);
    }
};

// Creates a QApplication, which widgets need before any is constructed.
QTEST_MAIN(TestStudioAccessibility)
#include "tst_studioaccessibility.moc"
