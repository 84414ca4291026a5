/*
 * Builds the whole first-run page in the constructor, top to bottom in one scrolling column:
 * title, feature grid, set-up switches, shortcut lines, notices and the start button. What depends
 * on the platform is asked through `studio.hooks()`, and an unset hook leads to a default text or
 * a disabled switch. Apart from the login pair, which is used again on each click, the hooks are
 * read only while the page is built. The zones switch and the store follow each other as long as
 * the icons can be replaced. The start button marks the store as onboarded and then moves the
 * studio to the gallery.
 */
#include "WelcomeSection.h"

#include "AppStore.h"
#include "FormSection.h"
#include "Studio.h"
#include "ShortcutTexts.h"
#include "StudioStyle.h"
#include "SymbolTile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <string_view>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Plain C strings, so the table can be built once; `tr` runs on them each time a page is made.
struct Feature {
    const char* symbol;
    const char* heading;
    const char* text;
};
} // namespace

// The click handlers keep a reference to `studio`, so it has to outlive the page.
WelcomeSection::WelcomeSection(Studio& studio, QWidget* parent) : QWidget(parent)
{
    setObjectName(s("section-welcome"));
    QVBoxLayout* column = StudioStyle::scrollingColumn(this, QMargins(36, 28, 36, 28), 14);

    auto* title = new QLabel(tr("Welcome to Tessaly"));
    title->setObjectName(s("title"));
    StudioStyle::heading(title, 30);
    auto* subtitle =
        new QLabel(tr("A tidy desktop and the widgets you actually use, in one light app."));
    StudioStyle::secondary(subtitle);
    subtitle->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(subtitle);
    column->addSpacing(6);

    // An unset hook counts as "coverage is seen", so only a hook that answers false changes the
    // last feature's text.
    const bool coverageSeen =
        !studio.hooks().coverageSeen || studio.hooks().coverageSeen();
    static const Feature features[] = {
        {"tray.full.fill", "Zones are your desktop",
         "Files are grouped into zones by type, or wherever you drag them. The desktop's own "
         "icons are hidden so each file shows once. Nothing is moved: your files stay in your "
         "Desktop folder."},
        {"hand.draw.fill", "Drag everything",
         "Drag a zone by its title, any widget by the bar that appears on hover, and files "
         "between zones, into folders, or out to other apps."},
        {"square.grid.3x2.fill", "30+ widgets, including for apps that have none",
         "Clocks, calendar, weather, stats, notes and more. Web, Script and Shortcuts widgets "
         "turn any site, command or app action into a widget."},
        {"leaf.fill", "Built to stay out of the way",
         "Native and tiny: widgets pause when covered or when your screen sleeps, so Tessaly "
         "uses almost no CPU in the background."},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(14);
    // Only the text column takes spare width; the tiles keep theirs.
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const Feature& f : features) {
        // The heading goes along as the tile's fallback text.
        auto* tile = new SymbolTile(s(f.symbol), StudioStyle::accent().name(), 36, s(f.heading));
        auto* heading = new QLabel(tr(f.heading));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        auto* text = new QLabel(tr(f.text));
        // Compared through `string_view` because `==` on two `const char*` would compare
        // addresses, not characters. The symbol is the key here: renaming "leaf.fill" in the table
        // without this line would leave the text about covered widgets in place.
        if (f.symbol == std::string_view("leaf.fill") && !coverageSeen)
            text->setText(tr("Native and tiny: widgets pause when your screen sleeps or is "
                             "locked, so Tessaly uses almost no CPU in the background."));
        text->setWordWrap(true);
        StudioStyle::secondary(text);
        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        words->addWidget(heading);
        words->addWidget(text);
        grid->addWidget(tile, row, 0, Qt::AlignTop);
        grid->addLayout(words, row, 1);
        ++row;
    }
    column->addLayout(grid);
    column->addSpacing(6);

    auto* setup = new FormSection(tr("Set up"));
    auto* zones = new QCheckBox(tr("Let zones replace desktop icons"));
    zones->setObjectName(s("zonesReplaceIcons"));
    AppStore& store = studio.store();
    // Set before the signal is connected, so showing the stored value does not write it back to
    // the store.
    zones->setChecked(store.zonesReplaceIcons());
    connect(zones, &QCheckBox::toggled, &store, &AppStore::setZonesReplaceIcons);
    // The way back, for changes made elsewhere. With `zones` as the context the connection ends
    // with the checkbox, and the blocker keeps the update from being sent to the store again as if
    // the user had clicked.
    connect(&store, &AppStore::zonesReplaceIconsChanged, zones, [zones, &store] {
        const QSignalBlocker block(zones);
        zones->setChecked(store.zonesReplaceIcons());
    });
    setup->addRow(zones);
    const StudioHooks& hooks = studio.hooks();
    const QString noIcons =
        hooks.desktopIconsUnavailable ? hooks.desktopIconsUnavailable() : QString();
    // An empty reason means the icons can be replaced, and the switch stays live.
    if (!noIcons.isEmpty()) {
        // Drawn as what is true (the icons are not replaced); the preference stays stored.
        QObject::disconnect(&store, nullptr, zones, nullptr);
        // Without the blocker, `setChecked(false)` would reach `setZonesReplaceIcons` and
        // overwrite the stored preference. The store's connection had to go first, or a later
        // change of the preference would tick the disabled box again.
        const QSignalBlocker block(zones);
        zones->setChecked(false);
        zones->setEnabled(false);
        zones->setToolTip(noIcons);
        setup->addNote(noIcons)->setObjectName(s("desktopIconsUnavailable"));
    }
    auto* login = new QCheckBox(tr("Open Tessaly at login"));
    login->setObjectName(s("loginItem"));
    // Both hooks are needed: one to make the change and one to read back what came of it. With
    // either unset the switch is disabled.
    if (hooks.loginItemEnabled && hooks.setLoginItemEnabled) {
        login->setChecked(hooks.loginItemEnabled());
        // Say the user ticks the box and the attempt fails: `loginItemEnabled` still answers
        // false, so the box goes back to unticked. The blocker keeps that correction from firing
        // `toggled` again and calling the setter a second time.
        connect(login, &QCheckBox::toggled, this, [login, &studio](bool on) {
            studio.hooks().setLoginItemEnabled(on);
            // The switch shows what the item really is, whatever the attempt did.
            const QSignalBlocker block(login);
            login->setChecked(studio.hooks().loginItemEnabled());
        });
    } else {
        login->setEnabled(false);
        login->setToolTip(tr("Starting at login is not available in this version yet."));
    }
    setup->addRow(login);
    column->addWidget(setup);

    // The hook's listing wins over the standard one, so the keys named on the page are those the
    // hook reports.
    const ShortcutListing shortcuts =
        hooks.shortcuts ? hooks.shortcuts() : ShortcutTexts::standardListing();
    auto* keys = new QLabel(tr("Shortcuts: %1").arg(ShortcutTexts::welcomeKeys(shortcuts)));
    keys->setObjectName(s("shortcutKeys"));
    keys->setWordWrap(true);
    StudioStyle::secondary(keys, true);
    column->addWidget(keys);
    // Promised only where the desktop's clicks reach Tessaly.
    const QString noDoubleClick =
        hooks.doubleClickUnavailable ? hooks.doubleClickUnavailable() : QString();
    // The label is always there; a reason from the hook takes the place of the promise, and an
    // unset hook counts as no reason.
    auto* doubleClick = new QLabel(noDoubleClick.isEmpty()
                                       ? tr("Double-click the desktop to hide everything.")
                                       : noDoubleClick);
    doubleClick->setObjectName(s("doubleClick"));
    doubleClick->setWordWrap(true);
    StudioStyle::secondary(doubleClick, true);
    column->addWidget(doubleClick);
    const QStringList notices = hooks.notices ? hooks.notices() : QStringList();
    // One notice per line in a single label; with none, no label is made and the column gets no
    // extra gap.
    if (!notices.isEmpty()) {
        auto* notice = new QLabel(notices.join(u'\n'));
        notice->setObjectName(s("notices"));
        notice->setWordWrap(true);
        column->addWidget(notice);
    }

    auto* start = new QPushButton(tr("Get Started"));
    start->setObjectName(s("getStarted"));
    start->setProperty("prominent", true);
    start->setMinimumHeight(32);
    connect(start, &QPushButton::clicked, this, [&studio] {
        studio.store().setOnboarded(true);
        studio.state().setSection(StudioSection::gallery);
    });
    // Left alignment keeps the button at its own width instead of the column's, and the stretch
    // below takes the spare height so the page stays at the top.
    column->addWidget(start, 0, Qt::AlignLeft);
    column->addStretch(1);
}
