// The tray: icon states, where the popover opens, its texts, what its rows and toggles change,
// and the click rules between popover and menu.
#include "AppStore.h"
#include "BigToggle.h"
#include "MemoryText.h"
#include "MenuBarView.h"
#include "MenuExporter.h"
#include "MenuRow.h"
#include "NotifierPixmap.h"
#include "PopoverPlacement.h"
#include "ProfileChip.h"
#include "StatusIcon.h"
#include "StatusItem.h"
#include "TrayTexts.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {
/// Relative luminance of a colour, as contrast ratios use it.
double luminance(QRgb pixel)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) +
           0.0722 * linear(qBlue(pixel));
}
QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return texts;
}
/// Menus without a parent: the status menu is one.
int topLevelMenus()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->inherits("QMenu");
    return n;
}
} // namespace

class TestTray final : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<AppStore> m_store;
    QStringList m_calls;

    MenuBarHooks hooks()
    {
        MenuBarHooks h;
        h.close = [this] { m_calls << "close"; };
        h.openStudio = [this](bool gallery) { m_calls << (gallery ? "gallery" : "studio"); };
        h.quit = [this] { m_calls << "quit"; };
        h.footprint = [] { return 48.5 * 1024 * 1024; };
        return h;
    }

    template <typename T>
    T* find(QWidget& view, const char* name)
    {
        QCoreApplication::processEvents(); // rebuilds are queued
        return view.findChild<T*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_data->path());
        m_store->setMainVisibleFrame([] { return CodableRect{0, 0, 1440, 875}; });
        m_store->load();
        m_calls.clear();
    }

    void cleanup() { m_store.reset(); }

    void placement_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("expected");
        // A 318 by 400 popover on a 1920 by 1080 screen whose top 28 pixels are a panel.
        QTest::newRow("icon in a top panel: below, centred") << QRect(1000, 4, 22, 22)
                                                             << QPoint(851, 32);
        QTest::newRow("icon in a bottom panel: above") << QRect(1000, 1054, 22, 22)
                                                       << QPoint(851, 650);
        QTest::newRow("icon at the right end: kept on screen") << QRect(1894, 4, 22, 22)
                                                               << QPoint(1598, 32);
        QTest::newRow("icon at the left end") << QRect(0, 1054, 22, 22) << QPoint(4, 650);
        QTest::newRow("pointer in the middle") << QRect(960, 500, 1, 1) << QPoint(801, 505);
    }

    void placement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QPoint, expected);
        QCOMPARE(PopoverPlacement::topLeft(anchor, QSize(318, 400), QRect(0, 28, 1920, 1052)),
                 expected);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QTest::newRow("KB") << memoryText(812 * 1024) << "812 KB";
        QTest::newRow("MB, one decimal") << memoryText(48.5 * 1024 * 1024) << "48.5 MB";
        QTest::newRow("MB, no zero decimal") << memoryText(50 * 1024 * 1024) << "50 MB";
        QTest::newRow("GB") << memoryText(1.25 * 1024 * 1024 * 1024) << "1.25 GB";
        QTest::newRow("nothing") << memoryText(0) << "1 KB";
        QTest::newRow("tidy 0") << TrayTexts::tidyResult(0) << "Already tidy";
        QTest::newRow("tidy 1") << TrayTexts::tidyResult(1) << "Moved 1 file";
        QTest::newRow("tidy 3") << TrayTexts::tidyResult(3) << "Moved 3 files";
        QTest::newRow("footer 0") << TrayTexts::footer(0, "Home") << "0 widgets · Home";
        QTest::newRow("footer 1") << TrayTexts::footer(1, "Work") << "1 widget · Work";
    }

    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void iconShowsTheEditState()
    {
        // The two states differ at every size a tray asks for.
        for (int size : {16, 22, 24})
            QVERIFY(StatusIcon::image(false, size, Qt::white, Qt::black) !=
                    StatusIcon::image(true, size, Qt::white, Qt::black));
        // The lower-left square's centre: filled at rest, hollow (an outline) while editing.
        for (int size : {24, 64}) {
            const double unit = size / 1024.0;
            const QPoint centre(int(((403 - 512) * 1.5 + 512) * unit),
                                int(size - ((297 - 560) * 1.5 + 512) * unit));
            const QImage rest = StatusIcon::image(false, size, Qt::white, Qt::black);
            const QImage editing = StatusIcon::image(true, size, Qt::white, Qt::black);
            QVERIFY2(qAlpha(rest.pixel(centre)) > 200, qPrintable(QString::number(size)));
            QVERIFY2(qAlpha(editing.pixel(centre)) < 60, qPrintable(QString::number(size)));
        }
        // On a light panel and on a dark one alike, the glyph stands out from what surrounds it
        // within the icon's square: its ink against the mean of the pixels it leaves free.
        for (const QColor& panel : {QColor(0xF0, 0xF0, 0xF0), QColor(0xDE, 0xDE, 0xDE),
                                    QColor(0x20, 0x20, 0x20), QColor(0x3C, 0x3C, 0x3C)}) {
            for (bool editing : {false, true}) {
                const QImage glyph = StatusIcon::image(editing, 22, Qt::white, Qt::transparent);
                QImage shown(22, 22, QImage::Format_RGB32);
                shown.fill(panel);
                QPainter(&shown).drawImage(0, 0, StatusIcon::icon(editing).pixmap(22).toImage());
                double ink = 0, ground = 0;
                int free = 0;
                for (int y = 0; y < 22; ++y) {
                    for (int x = 0; x < 22; ++x) {
                        const double level = luminance(shown.pixel(x, y));
                        if (qAlpha(glyph.pixel(x, y)) == 255)
                            ink = std::max(ink, level);
                        else if (qAlpha(glyph.pixel(x, y)) == 0) {
                            ground += level;
                            ++free;
                        }
                    }
                }
                QVERIFY(free > 100);
                ground /= free;
                QVERIFY2((std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05) >= 4.5,
                         qPrintable(panel.name() + (editing ? " editing " : " at rest ") +
                                    QString::number(ink) + " on " + QString::number(ground)));
            }
        }
    }

    void popoverContents()
    {
        MenuBarView view(*m_store, hooks());
        QVERIFY(!find<QLabel>(view, "profileCaption"));
        QCOMPARE(find<QLabel>(view, "footer")->text(), QStringLiteral("6 widgets · Home"));
        QCOMPARE(find<QLabel>(view, "footprint")->text(), QStringLiteral("48.5 MB"));
        QCOMPARE(find<QLabel>(view, "footprint")->toolTip(), QStringLiteral("Memory used by Tessaly"));
        QCOMPARE(find<MenuRow>(view, "iconsRow")->text(), QStringLiteral("Show Desktop Icons"));
        QCOMPARE(find<MenuRow>(view, "tidyRow")->text(), QStringLiteral("Tidy Up Now"));

        // A second profile shows the chips the next time the popover is drawn.
        m_store->addProfile("Work", false);
        QVERIFY(find<QLabel>(view, "profileCaption"));
        const auto chips = view.findChildren<ProfileChip*>();
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips[0]->text(), QStringLiteral("Home"));
        QCOMPARE(find<QLabel>(view, "footer")->text().section(" · ", 1), m_store->profile(m_store->activeProfileID())->name);
        const QUuid home = m_store->profiles().first().id;
        QTest::mouseClick(view.findChildren<ProfileChip*>().first(), Qt::LeftButton);
        QCOMPARE(m_store->activeProfileID(), home);

        // Empty profile.
        m_store->addProfile("Empty", false);
        m_store->switchProfile(m_store->profiles().last().id);
        QCOMPARE(find<QLabel>(view, "footer")->text(), QStringLiteral("0 widgets · Empty"));
    }

    void togglesAndRows()
    {
        MenuBarView view(*m_store, hooks());
        auto* edit = find<BigToggle>(view, "editToggle");
        QCOMPARE(edit->text(), QStringLiteral("Edit Layout"));
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(m_store->edit().isEditing());
        QCOMPARE(edit->text(), QStringLiteral("Done"));
        QVERIFY(edit->isOn());
        auto* hide = find<BigToggle>(view, "hideToggle");
        QTest::mouseClick(hide, Qt::LeftButton);
        QVERIFY(m_store->edit().allHidden());
        QCOMPARE(find<BigToggle>(view, "hideToggle")->text(), QStringLiteral("Show All"));

        QTest::mouseClick(find<MenuRow>(view, "iconsRow"), Qt::LeftButton);
        QVERIFY(!m_store->zonesReplaceIcons());
        QCOMPARE(find<MenuRow>(view, "iconsRow")->text(),
                 QStringLiteral("Let Zones Replace Desktop Icons"));

        QTest::mouseClick(find<MenuRow>(view, "addWidgetRow"), Qt::LeftButton);
        QTest::mouseClick(find<MenuRow>(view, "studioRow"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>(view, "quitButton"), Qt::LeftButton);
        // The popover closes before Studio comes to the front.
        QCOMPARE(m_calls, (QStringList{"close", "gallery", "close", "studio", "quit"}));
    }

    void tidyResults()
    {
        MenuBarView view(*m_store, hooks());
        QVERIFY(m_store->rules().isEmpty() ||
                std::none_of(m_store->rules().cbegin(), m_store->rules().cend(),
                             [](const OrganizerRule& r) { return r.enabled; }));
        QTest::mouseClick(find<MenuRow>(view, "tidyRow"), Qt::LeftButton);
        QCOMPARE(find<QLabel>(view, "tidyResult")->text(), QStringLiteral("No organizer rules on yet"));
        view.prepareToShow();
        QVERIFY(!find<QLabel>(view, "tidyResult"));

        // With a rule on, the organizer's count comes back as the result; a view without an
        // organizer has nothing to say.
        OrganizerRule rule;
        rule.enabled = true;
        m_store->setRules({rule});
        MenuBarView without(*m_store, hooks());
        without.tidy();
        QVERIFY(!find<QLabel>(without, "tidyResult"));
        MenuBarHooks h = hooks();
        h.tidy = [](std::function<void(int)> done) { done(3); };
        MenuBarView counting(*m_store, h);
        counting.tidy();
        QCOMPARE(find<QLabel>(counting, "tidyResult")->text(), QStringLiteral("Moved 3 files"));
    }

    void iconsRowOnADesktopWithoutIconHost()
    {
        MenuBarHooks h = hooks();
        h.desktopIconsUnavailable = [] { return QStringLiteral("No desktop icons to replace."); };
        MenuBarView view(*m_store, h);
        auto* icons = find<MenuRow>(view, "iconsRow");
        QVERIFY(!icons->isEnabled());
        QCOMPARE(icons->toolTip(), QStringLiteral("No desktop icons to replace."));
        const bool before = m_store->zonesReplaceIcons();
        QTest::mouseClick(icons, Qt::LeftButton);
        QCOMPARE(m_store->zonesReplaceIcons(), before);
        // Where a host can switch them, the row works.
        MenuBarView working(*m_store, hooks());
        QVERIFY(find<MenuRow>(working, "iconsRow")->isEnabled());
    }

    // The popover's texts load faces nothing else at rest draws: it is built on the first click.
    void popoverBuiltOnFirstClick()
    {
        auto popovers = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += w->objectName() == QStringLiteral("MenuBarView");
            return n;
        };
        const int before = popovers();
        StatusItem item(*m_store, hooks());
        QCoreApplication::processEvents();
        QCOMPARE(popovers(), before);
        QVERIFY(!item.isPopoverShown());
        item.closePopover();
        item.statusClicked(QSystemTrayIcon::Trigger, Qt::NoModifier);
        QCOMPARE(popovers(), before + 1);
        QVERIFY(item.isPopoverShown());
    }

    // Nothing shows the status menu at rest: built with the first right click, then attached.
    void menuBuiltOnFirstRightClick()
    {
        const int before = topLevelMenus();
        StatusItem item(*m_store, hooks());
        QCoreApplication::processEvents();
        QCOMPARE(topLevelMenus(), before);
        QVERIFY(!item.tray().contextMenu());
        m_store->edit().setEditing(true); // a change before it exists
        item.statusClicked(QSystemTrayIcon::Context, Qt::NoModifier);
        QCOMPARE(topLevelMenus(), before + 1);
        QVERIFY(item.shownMenu());
        QCOMPARE(item.tray().contextMenu(), item.shownMenu());
        QCOMPARE(actionTexts(*item.shownMenu()),
                 (QStringList{"Open Studio", "Done Editing Layout", "Hide Widgets", "—",
                              "Quit Tessaly"}));
        item.shownMenu()->close();
    }

    void clicksBetweenPopoverAndMenu()
    {
        StatusItem item(*m_store, hooks());
        // Control-click with the left button: the menu, not the popover.
        item.statusClicked(QSystemTrayIcon::Trigger, Qt::ControlModifier);
        QVERIFY(!item.isPopoverShown());
        QVERIFY(item.shownMenu());
        QCOMPARE(actionTexts(*item.shownMenu()),
                 (QStringList{"Open Studio", "Edit Layout", "Hide Widgets", "—", "Quit Tessaly"}));
        item.shownMenu()->close();

        item.statusClicked(QSystemTrayIcon::Trigger, Qt::NoModifier);
        QVERIFY(item.isPopoverShown());
        // A right click while it is open: popover closed, menu open, built as things are now.
        m_store->edit().setEditing(true);
        item.statusClicked(QSystemTrayIcon::Context, Qt::NoModifier);
        QVERIFY(!item.isPopoverShown());
        QCOMPARE(actionTexts(*item.shownMenu()).at(1), QStringLiteral("Done Editing Layout"));
        item.shownMenu()->close();
        // The next left click opens the popover again.
        item.statusClicked(QSystemTrayIcon::Trigger, Qt::NoModifier);
        QVERIFY(item.isPopoverShown());
        item.statusClicked(QSystemTrayIcon::Trigger, Qt::NoModifier);
        QVERIFY(!item.isPopoverShown());
    }

    // Once built, the menu is attached to the icon, so a StatusNotifier host gets it over D-Bus;
    // its texts follow the state without being opened (such a host may draw the layout it
    // holds), and a tray that opened it itself on a right click does not get it a second time.
    void menuAttachedToTheIcon()
    {
        StatusItem item(*m_store, hooks());
        QMenu& menu = item.menu();
        QCOMPARE(item.tray().contextMenu(), &menu);
        QCOMPARE(actionTexts(item.menu()),
                 (QStringList{"Open Studio", "Edit Layout", "Hide Widgets", "—", "Quit Tessaly"}));
        m_store->edit().setEditing(true);
        m_store->edit().setAllHidden(true);
        QCOMPARE(actionTexts(item.menu()).mid(1, 2),
                 (QStringList{"Done Editing Layout", "Show Widgets"}));
        QVERIFY(!item.shownMenu());

        QSignalSpy shows(&item.menu(), &QMenu::aboutToShow);
        item.menu().popup(QPoint(100, 100)); // as an embedding tray does on a right click
        QCOMPARE(shows.size(), 1);
        item.statusClicked(QSystemTrayIcon::Context, Qt::NoModifier);
        QCOMPARE(shows.size(), 1);
        QCOMPARE(item.shownMenu(), &item.menu());
        item.menu().close();
        // Its Quit item quits.
        m_calls.clear();
        item.menu().actions().last()->trigger();
        QCOMPARE(m_calls, QStringList{"quit"});
    }

    // The status menu as Tessaly's own StatusNotifier item exports it for a panel to draw: an
    // item per action, labels with the bus's mnemonic mark, the separator typed, texts and the
    // revision following the state, a click triggering the action after the call returns. The
    // menu is built with the host's first call.
    void menuExportedForAHost()
    {
        const int menus = topLevelMenus();
        StatusItem item(*m_store, hooks());
        int updates = 0;
        int asked = 0;
        MenuExporter exporter(
            QDBusConnection(QStringLiteral("none")),
            [&]() -> QMenu& {
                ++asked;
                return item.menu();
            },
            [&] { ++updates; });
        QCOMPARE(asked, 0);
        QCOMPARE(topLevelMenus(), menus);
        const auto labels = [&] {
            QStringList out;
            for (const DBusMenuLayout& node : exporter.layout().children)
                out << (node.properties.value("type").toString() == "separator"
                            ? QStringLiteral("—")
                            : node.properties.value("label").toString());
            return out;
        };
        QCOMPARE(labels(),
                 (QStringList{"Open Studio", "Edit Layout", "Hide Widgets", "—", "Quit Tessaly"}));
        QCOMPARE(asked, 1);
        QCOMPARE(topLevelMenus(), menus + 1);
        QCOMPARE(exporter.layout().children.at(1).id, 2);
        DBusMenuLayout root;
        const uint first = exporter.GetLayout(0, -1, {}, root);
        m_store->edit().setEditing(true);
        QCOMPARE(labels().at(1), QStringLiteral("Done Editing Layout"));
        QVERIFY(exporter.GetLayout(0, -1, {}, root) > first);
        QCOMPARE(root.children.at(1).properties.value("label").toString(),
                 QStringLiteral("Done Editing Layout"));
        QVERIFY(!exporter.AboutToShow(0)); // nothing changed since
        QCOMPARE(updates, 1);

        item.menu().actions().at(1)->setText(QStringLiteral("&Edit_Layout"));
        QCOMPARE(labels().at(1), QStringLiteral("_Edit__Layout"));

        m_calls.clear();
        exporter.Event(5, QStringLiteral("clicked"), QDBusVariant(QVariant()), 0);
        QVERIFY(m_calls.isEmpty()); // after the call has returned
        QTRY_COMPARE(m_calls, QStringList{"quit"});
        exporter.Event(4, QStringLiteral("clicked"), QDBusVariant(QVariant()), 0); // separator
        exporter.Event(99, QStringLiteral("clicked"), QDBusVariant(QVariant()), 0);
        QTest::qWait(10);
        QCOMPARE(m_calls, QStringList{"quit"});
    }

    // The icon's pictures as the StatusNotifier protocol wants them: ARGB32, network byte order.
    void notifierPixmapBytes()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0xFF));
        image.setPixel(1, 0, qRgba(0x00, 0x00, 0xFF, 0x80));
        const NotifierPixmap pixmap = NotifierPixmap::fromImage(image);
        QCOMPARE(pixmap.width, 2);
        QCOMPARE(pixmap.height, 1);
        QCOMPARE(pixmap.argb, QByteArray::fromHex("ff112233800000ff"));
    }

    void iconFollowsEditModeByAnyRoute()
    {
        StatusItem item(*m_store, hooks());
        QVERIFY(!item.showsEditing());
        m_store->edit().setEditing(true); // as a hot key or the command line does
        QVERIFY(item.showsEditing());
        item.buildMenu()->actions().at(1)->trigger(); // "Done Editing Layout"
        QVERIFY(!m_store->edit().isEditing());
        QVERIFY(!item.showsEditing());
    }
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
