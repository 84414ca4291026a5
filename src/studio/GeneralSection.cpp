/*
 * Builds one scrolling column of settings groups, nearly all of it in the constructor. Settings
 * kept in the store run both ways: a user's change calls a store setter, and the store's change
 * signal sets the control again with its signals blocked, so the two do not chase each other. What
 * the running system can do comes in through the studio's hooks, and a hook that is not set either
 * turns its control off or gives way to a default. Performance figures are samples, taken by
 * refreshPerformance() once its three labels exist and again whenever it is called.
 */
#include "GeneralSection.h"

#include "AppStore.h"
#include "FormSection.h"
#include "MemoryText.h"
#include "Studio.h"
#include "ShortcutTexts.h"
#include "StudioStyle.h"
#include "SystemMonitor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
QString s(const char* text) { return QString::fromUtf8(text); }

/// A switch bound to one of the store's Boolean settings, both ways.
QCheckBox* boundSwitch(AppStore& store, const QString& title, const char* name,
                       bool (AppStore::*get)() const, void (AppStore::*set)(bool),
                       void (AppStore::*changed)())
{
    // The caller places the returned box in a form row. The start value is set before the signals
    // are connected, so building the section writes nothing to the store.
    auto* box = new QCheckBox(title);
    box->setObjectName(s(name));
    box->setChecked((store.*get)());
    // The getter, setter and signal are member pointers, so one function serves settings of the
    // same shape. The store is the context object here, which ends the connection when either the
    // box or the store is destroyed.
    QObject::connect(box, &QCheckBox::toggled, &store, [&store, set](bool on) { (store.*set)(on); });
    // The box is the context object for this direction. The constructor depends on that:
    // disconnecting the store from one box drops this refresh and leaves the other switches bound.
    QObject::connect(&store, changed, box, [box, &store, get] {
        // Without the blocker, setChecked() would emit toggled and send the value the store has
        // just announced straight back into its setter.
        const QSignalBlocker block(box);
        box->setChecked((store.*get)());
    });
    return box;
}
} // namespace

QString GeneralSection::loginErrorText(const QString& error)
{
    // Trailing full stops go because the next sentence brings its own: "Permission denied."
    // becomes "Couldn't change this: Permission denied. Check that…". The loop takes off a run of
    // them, so an ellipsis typed as three dots goes as well.
    QString reason = error.trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return tr("Couldn't change this: ") + reason +
           tr(". Check that ~/.config/autostart is writable and try again.");
}

QList<double> GeneralSection::gridSizeChoices(double stored)
{
    QList<double> sizes{5, 10, 20, 40};
    // A stored 10 leaves the four standard sizes, while 7.5 gives 5, 7.5, 10, 20, 40. NaN has to
    // stay out: it equals nothing, itself included, so contains() would not find it, and it has no
    // place in an ordering, which std::sort needs. Infinity is kept out by the same test.
    if (std::isfinite(stored) && !sizes.contains(stored)) {
        sizes.append(stored);
        std::sort(sizes.begin(), sizes.end());
    }
    return sizes;
}

QString GeneralSection::gridSizeText(double size)
{
    // Format 'g' with six significant digits drops trailing zeros, so 10.0 reads "10" and 7.5
    // reads "7.5". The rounding touches the label only, since the combo box keeps the full double
    // as item data.
    return QStringLiteral("%1 pt").arg(QString::number(size, 'g', 6));
}

GeneralSection::GeneralSection(Studio& studio, QWidget* parent) : QWidget(parent), m_studio(studio)
{
    setObjectName(s("section-general"));
    QVBoxLayout* column = StudioStyle::scrollingColumn(this, QMargins(28, 24, 28, 24), 14);
    auto* title = new QLabel(tr("General"));
    title->setObjectName(s("title"));
    StudioStyle::heading(title, 22);
    column->addWidget(title);
    AppStore& store = studio.store();
    const StudioHooks& hooks = studio.hooks();

    // Read once, while the section is built: with no problem at that moment the label is not
    // created at all.
    if (!store.saveProblem().isEmpty()) {
        auto* problem = new QLabel(store.saveProblem());
        problem->setObjectName(s("saveProblem"));
        problem->setWordWrap(true);
        StudioStyle::danger(problem);
        column->addWidget(problem);
    }

    // Startup.
    auto* startup = new FormSection(tr("Startup"));
    auto* login = new QCheckBox(tr("Open at login"));
    login->setObjectName(s("openAtLogin"));
    // The note starts empty and hidden, and the switch's handler below shows it when a change
    // fails.
    QLabel* loginError = startup->addNote(QString());
    loginError->setObjectName(s("loginError"));
    loginError->hide();
    // Both hooks are needed, one to read the real state and one to change it. With either missing
    // the switch stays visible but disabled, and its tooltip gives the reason.
    if (hooks.loginItemEnabled && hooks.setLoginItemEnabled) {
        // Set before the connection is made, so showing the present state does not call the
        // setter.
        login->setChecked(hooks.loginItemEnabled());
        connect(login, &QCheckBox::toggled, this, [login, loginError, &studio](bool on) {
            // An empty string means the change worked, and the note is then hidden again, which
            // also clears away the message of an earlier failure.
            const QString error = studio.hooks().setLoginItemEnabled(on);
            loginError->setVisible(!error.isEmpty());
            loginError->setText(loginErrorText(error));
            // The switch ends up showing what the system reports, not what was clicked. If turning
            // it on fails, the box goes back to off while the error stays visible. The blocker
            // keeps that correction from running this handler a second time, which would call the
            // setter again and could replace the message.
            const QSignalBlocker block(login);
            login->setChecked(studio.hooks().loginItemEnabled());
        });
    } else {
        login->setEnabled(false);
        login->setToolTip(tr("Opening at login is not available while Tessaly runs under test."));
    }
    startup->addRow(login);
    column->addWidget(startup);

    // Layout.
    auto* layout = new FormSection(tr("Layout"));
    layout->addRow(boundSwitch(store, tr("Snap to grid"), "snapToGrid", &AppStore::snapToGrid,
                               &AppStore::setSnapToGrid, &AppStore::snapToGridChanged));
    auto* grid = new QComboBox;
    grid->setObjectName(s("gridSize"));
    // Shows the stored size whatever it is, so choosing what is shown never changes it.
    const auto showGrid = [grid, &store] {
        // Clearing and refilling moves the current index several times, and the blocker keeps
        // those passing values from anyone listening to the box.
        const QSignalBlocker block(grid);
        grid->clear();
        const double stored = store.gridSize();
        for (double size : gridSizeChoices(stored)) {
            grid->addItem(gridSizeText(size), size);
            // Exact comparison of doubles works here because the list holds either the stored
            // value itself or a standard size equal to it.
            if (size == stored)
                grid->setCurrentIndex(grid->count() - 1);
        }
    };
    // The first fill is a direct call; later ones arrive through the queued connection.
    showGrid();
    // Queued: the change may come from the box's own choice, still being reported.
    connect(&store, &AppStore::gridSizeChanged, grid, showGrid, Qt::QueuedConnection);
    // The activated signal comes from a user's choice and not from setCurrentIndex(), so refilling
    // the list cannot write to the store. The size is read from the item data, as the label may be
    // rounded. Going from a stored 7.5 to 10 stores 10, and the next refill drops the 7.5 entry.
    connect(grid, &QComboBox::activated, this,
            [grid, &store](int index) { store.setGridSize(grid->itemData(index).toDouble()); });
    layout->addRow(tr("Grid size"), grid);
    layout->addRow(boundSwitch(store, tr("Magnetic edges (align to other widgets and screen edges)"),
                               "magneticEdges", &AppStore::magneticEdges,
                               &AppStore::setMagneticEdges, &AppStore::magneticEdgesChanged));
    column->addWidget(layout);

    // Desktop.
    auto* desktop = new FormSection(tr("Desktop"));
    QCheckBox* zones = boundSwitch(store, tr("Zones replace desktop icons"), "zonesReplaceIcons",
                                   &AppStore::zonesReplaceIcons, &AppStore::setZonesReplaceIcons,
                                   &AppStore::zonesReplaceIconsChanged);
    desktop->addRow(zones);
    // A desktop whose icons cannot be switched keeps the switch, off limits, with the reason.
    const QString noIcons =
        hooks.desktopIconsUnavailable ? hooks.desktopIconsUnavailable() : QString();
    // An empty reason means the icons can be switched, and so does a hook that is not set.
    if (!noIcons.isEmpty()) {
        // Drawn as what is true (the icons are not replaced); the preference stays stored.
        QObject::disconnect(&store, nullptr, zones, nullptr);
        // Only the store-to-box direction was disconnected above. The box still writes to the
        // store when toggled, so without this blocker the setChecked(false) below would overwrite
        // the stored preference.
        const QSignalBlocker block(zones);
        zones->setChecked(false);
        zones->setEnabled(false);
        zones->setToolTip(noIcons);
        desktop->addNote(noIcons)->setObjectName(s("desktopIconsUnavailable"));
    }
    desktop->addNote(tr("When on, the desktop's own icons are hidden so every file appears once, "
                        "inside its zone. Files that no zone claims go to an Other Files zone, "
                        "which is added automatically. Your files stay on the Desktop and are not "
                        "moved. The desktop icons reload briefly when this changes."));
    QCheckBox* doubleClick =
        boundSwitch(store, tr("Double-click the desktop to hide or show everything"),
                    "doubleClickDesktop", &AppStore::doubleClickDesktop,
                    &AppStore::setDoubleClickDesktop, &AppStore::doubleClickDesktopChanged);
    desktop->addRow(doubleClick);
    const QString noDoubleClick =
        hooks.doubleClickUnavailable ? hooks.doubleClickUnavailable() : QString();
    // The same steps in the same order as for the icons: stop the store's refresh, block the box's
    // signals, then draw it off. Leaving out the first would let a later store change tick the
    // disabled box again.
    if (!noDoubleClick.isEmpty()) {
        // As with the icons: drawn off, with the reason; the preference stays stored.
        QObject::disconnect(&store, nullptr, doubleClick, nullptr);
        const QSignalBlocker block(doubleClick);
        doubleClick->setChecked(false);
        doubleClick->setEnabled(false);
        doubleClick->setToolTip(noDoubleClick);
        desktop->addNote(noDoubleClick)->setObjectName(s("doubleClickUnavailable"));
    }
    desktop->addRow(boundSwitch(store, tr("Show move and resize handles on hover"),
                                "hoverHandles", &AppStore::hoverHandles,
                                &AppStore::setHoverHandles, &AppStore::hoverHandlesChanged));
    QCheckBox* restore = boundSwitch(store, tr("Bring the desktop icons back when Tessaly quits"),
                                     "restoreIconsOnQuit", &AppStore::restoreIconsOnQuit,
                                     &AppStore::setRestoreIconsOnQuit,
                                     &AppStore::restoreIconsOnQuitChanged);
    // Bringing the icons back has meaning only while zones replace them, so this switch follows
    // the zones setting. On a desktop whose icons cannot be switched it stays disabled even if the
    // stored zones preference is on.
    restore->setEnabled(store.zonesReplaceIcons() && noIcons.isEmpty());
    // The reason is captured by value because the local string is gone by the time the signal
    // arrives. Only the enabled state changes here; the tick itself follows its own setting
    // through boundSwitch().
    connect(&store, &AppStore::zonesReplaceIconsChanged, restore, [restore, &store, noIcons] {
        restore->setEnabled(store.zonesReplaceIcons() && noIcons.isEmpty());
    });
    desktop->addRow(restore);
    auto* arrange = new QPushButton(tr("Arrange All Zones"));
    arrange->setObjectName(s("arrangeZones"));
    connect(arrange, &QPushButton::clicked, &store, &AppStore::arrangeZones);
    desktop->addRow(arrange);
    column->addWidget(desktop);

    // Keyboard shortcuts.
    auto* keys = new FormSection(tr("Keyboard Shortcuts"));
    keys->addRow(boundSwitch(store, tr("Enable global shortcuts"), "hotkeysEnabled",
                             &AppStore::hotkeysEnabled, &AppStore::setHotkeysEnabled,
                             &AppStore::hotkeysEnabledChanged));
    // The keys as they stand: on Wayland the desktop's shortcut service may have others.
    const ShortcutListing shortcuts =
        hooks.shortcuts ? hooks.shortcuts() : ShortcutTexts::standardListing();
    // The rows are a snapshot taken while the section is built. Each key label's object name
    // carries the command, so a single shortcut's label can be found by name.
    for (const ShortcutListing::Entry& entry : shortcuts.entries) {
        auto* label = new QLabel(entry.keys.isEmpty() ? tr("(no keys)") : entry.keys);
        label->setObjectName(s("keys-") + entry.command);
        StudioStyle::secondary(label);
        keys->addRow(ShortcutTexts::what(entry.command), label);
    }
    const QString onlyWithX11Focus = ShortcutTexts::notice(shortcuts);
    if (!onlyWithX11Focus.isEmpty())
        keys->addNote(onlyWithX11Focus)->setObjectName(s("shortcutsNotice"));
    // Without the hook the list is empty and the note is left out. Several failed shortcuts share
    // one note, joined by commas.
    const QStringList failed = hooks.failedShortcuts ? hooks.failedShortcuts() : QStringList();
    if (!failed.isEmpty()) {
        QLabel* note = keys->addNote(
            tr("Another program holds %1, so Tessaly could not take it. Free it in that "
               "program, or bind 'tessaly edit', 'hide', 'studio', 'tidy' or 'keyboard' to keys in the "
               "desktop's own keyboard settings.")
                .arg(failed.join(QStringLiteral(", "))));
        note->setObjectName(s("failedShortcuts"));
    }
    column->addWidget(keys);

    // Performance.
    auto* performance = new FormSection(tr("Performance"));
    // These three labels are members because refreshPerformance() writes to them after the
    // constructor has returned.
    m_memory = new QLabel;
    m_memory->setObjectName(s("memoryFootprint"));
    m_cpu = new QLabel;
    m_cpu->setObjectName(s("cpuTime"));
    m_onScreen = new QLabel;
    m_onScreen->setObjectName(s("widgetsOnScreen"));
    performance->addRow(tr("Memory footprint"), m_memory);
    performance->addRow(tr("Total CPU time since launch"), m_cpu);
    performance->addRow(tr("Widgets on screen"), m_onScreen);
    auto* refresh = new QPushButton(tr("Refresh"));
    connect(refresh, &QPushButton::clicked, this, &GeneralSection::refreshPerformance);
    performance->addRow(refresh);
    // A hook that is not set counts as coverage being seen. The text about covered widgets that
    // keep running appears only when the hook is there and answers false.
    const bool coverageSeen = !hooks.coverageSeen || hooks.coverageSeen();
    performance->addNote(
        coverageSeen
            ? tr("Widgets pause when covered, when your displays sleep, and when the screen is "
                 "locked. Web widgets each run a web engine process, so they cost the most.")
            : tr("Widgets pause when your displays sleep and when the screen is locked; in a "
                 "Wayland session Tessaly cannot see which windows cover them, so covered "
                 "widgets keep running. Web widgets each run a web engine process, so they cost "
                 "the most."));
    column->addWidget(performance);
    // This has to come after the three labels are created, as refreshPerformance() uses them
    // without a null check.
    refreshPerformance();

    // Backup.
    auto* backup = new FormSection(tr("Backup"));
    auto* exportButton = new QPushButton(tr("Export Layout…"));
    connect(exportButton, &QPushButton::clicked, this, [this, &store] {
        const QString path = QFileDialog::getSaveFileName(
            this, tr("Export Layout"), QDir::homePath() + QStringLiteral("/Tessaly Layout.json"),
            tr("Layouts (*.json)"));
        // An empty path means the dialog was cancelled.
        if (path.isEmpty())
            return;
        QFile::remove(path); // the dialog has asked before replacing it
        // A failed result carries the text shown in the message box; success is silent.
        if (const Result<void> done = store.exportSettings(path); !done)
            QMessageBox::critical(this, tr("Export Layout"), done.error());
    });
    auto* importButton = new QPushButton(tr("Import Layout…"));
    connect(importButton, &QPushButton::clicked, this, [this, &store] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Import Layout"),
                                                          QDir::homePath(), tr("Layouts (*.json)"));
        if (path.isEmpty())
            return;
        if (const Result<void> done = store.importSettings(path); !done)
            QMessageBox::critical(this, tr("Import Layout"), done.error());
    });
    auto* show = new QPushButton(tr("Show Backups"));
    connect(show, &QPushButton::clicked, this, [&store] {
        // Creates the folder and any missing parents first, so there is something to open even
        // before a backup has been written. An existing folder is left as it is.
        QDir().mkpath(store.backupsFolder());
        QDesktopServices::openUrl(QUrl::fromLocalFile(store.backupsFolder()));
    });
    // One plain widget holds the three buttons, so the form treats them as a single row. The
    // stretch at the end keeps them together on the leading side.
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(exportButton);
    row->addWidget(importButton);
    row->addWidget(show);
    row->addStretch(1);
    backup->addRow(buttons);
    backup->addNote(tr("A backup of your whole setup is saved automatically each day (the last "
                       "10 are kept)."));
    column->addWidget(backup);
    // Takes up the spare height, so the groups stay at the top of a tall window.
    column->addStretch(1);
}

void GeneralSection::refreshPerformance()
{
    m_memory->setText(memoryText(SystemMonitor::footprint()));
    // One decimal place: 12.34 seconds reads "12.3 s". The decimal sign is a point whatever the
    // user's locale.
    m_cpu->setText(QString::asprintf("%.1f s", SystemMonitor::cpuTime()));
    const QList<WidgetModelPtr>& widgets = m_studio.store().widgets();
    // Counts the models that are not marked hidden: five widgets with two hidden give "3". Being
    // paused plays no part in this count.
    m_onScreen->setText(QString::number(std::count_if(
        widgets.cbegin(), widgets.cend(), [](const WidgetModelPtr& m) { return !m->hidden(); })));
}
