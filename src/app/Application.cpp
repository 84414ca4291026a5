#include "Application.h"

#include "AppStore.h"
#include "Catalogue.h"
#include "CommandLine.h"
#include "DataEraser.h"
#include "DataFolder.h"
#include "DesktopClickWatcher.h"
#include "DesktopIconTakeover.h"
#include "DesktopWindowManager.h"
#include "GlobalShortcutsPortal.h"
#include "HotKeys.h"
#include "LoginItem.h"
#include "LogindSessionSignals.h"
#include "Organizer.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionKind.h"
#include "SessionEndWatch.h"
#include "SessionKind.h"
#include "SettingsCodec.h"
#include "ShortcutTexts.h"
#include "StatusItem.h"
#include "SystemMonitor.h"
#include "Studio.h"
#include "WidgetServices.h"
#include "chrome/ChromeHooks.h"
#include "WidgetContentFactory.h"
#include "TestMode.h"
#include "Ticker.h"
#include "TrayTexts.h"
#include "UnixSignals.h"
#include "UserDefaults.h"
#include "X11DesktopWindowList.h"
#include "ZoneView.h"
#include "X11HotKeyGrabber.h"
#include "ZoneListing.h"
#include "XInputClickMonitor.h"
#include "iconhost/DesktopIconHosts.h"
#include "iconhost/IconHostChangeWatch.h"
#include "WorkerPool.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

namespace {
/// Quits on the next turn of the event loop, so whoever asked (a reply, a menu) finishes first;
/// the quit sequence itself runs from aboutToQuit.
void quitSoon() { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }

/// Where Tessaly's caches live: ~/.cache/tessaly.
QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/tessaly");
}

} // namespace

Application::Application(QObject* parent)
    : QObject(parent), m_store(std::make_unique<AppStore>(DataFolder::path())),
      m_signals(std::make_unique<UnixSignals>())
{
    m_store->setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
    connect(m_signals.get(), &UnixSignals::quitRequested, qApp, &QCoreApplication::quit);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Application::shutdown);
}

Application::~Application()
{
    shutdown();
}

void Application::launch(bool /*control*/)
{
    // Before the document: loading it applies the desktop-icon policy.
    startIconTakeover();
    // 1-2. The document, then the daily backup of what was loaded.
    m_store->load();
    if (!m_store->saveProblem().isEmpty())
        std::fprintf(stderr, "tessaly: %s\n", qPrintable(m_store->saveProblem()));
    m_store->backup();
    // 3. A panel on the desktop for every widget, each with its content: the views' shared
    // services and the chrome's hooks are in place before the first panel is made.
    WidgetServices::install(*m_store); // made on first use
    wireChrome();
    startDesktop();
    // 4. The desktop double-click watcher, now and whenever the setting changes.
    startClickWatcher();
    // 5. The organizer's engine; it watches folders once launching is over.
    startOrganizer();
    // 9. Power-off observer.
    watchPowerOff();
    // 10. Studio, and on the first run its Welcome page 0.4 s after launch.
    startStudio();
    // 6-7. The tray icon and its popover (Studio carries the main menu's items).
    startStatusItem();
    // 8. The four desktop-wide shortcuts (after Studio, which one of them opens).
    startHotKeys();
    m_organizer->start();
    if (!m_store->onboarded()) {
        QTimer::singleShot(400, this, [this] {
            if (!m_store->onboarded())
                m_studio->open(StudioSection::welcome);
        });
    }
}

void Application::startIconTakeover()
{
    std::unique_ptr<DesktopIconHost> host =
        DesktopIconHosts::detect(DesktopIconHosts::thisEnvironment());
    const QList<DesktopIconHost::ChangeSignal> changes = host->changeSignals();
    m_iconTakeover = std::make_unique<DesktopIconTakeover>(std::move(host), UserDefaults::path(),
                                                           TestMode::isOn());
    DesktopIconTakeover* takeover = m_iconTakeover.get();
    // What the desktop shows is read on the takeover's worker, now and whenever the desktop
    // announces a change; double-clicks only look at the answer.
    takeover->refresh();
    m_iconHostWatch =
        std::make_unique<IconHostChangeWatch>(changes, QDBusConnection::sessionBus());
    connect(m_iconHostWatch.get(), &IconHostChangeWatch::changed, takeover,
            &DesktopIconTakeover::refresh);
    m_store->effects().setDesktopIconsShown = [takeover](bool shown) {
        takeover->setDesktopIconsShown(shown);
    };
    m_store->effects().restoreIconsIfHiddenByUs = [takeover] { takeover->restoreIfHiddenByUs(); };
}

void Application::startDesktop()
{
    m_displays = std::make_unique<QtDisplayArrangement>();
    m_session = std::make_unique<LogindSessionSignals>(QDBusConnection::systemBus(),
                                                       QDBusConnection::sessionBus());
    m_windowManager = std::make_unique<DesktopWindowManager>(*m_store, *m_displays, *m_session,
                                                             Ticker::shared());
    // The sampler is created on first use; pausing one nobody holds costs nothing.
    m_windowManager->setSystemMonitorPauseHook(
        [](bool paused) { SystemMonitor::shared().setPaused(paused); });
    m_windowManager->start();
}

void Application::startClickWatcher()
{
    m_clickWatcher = std::make_unique<DesktopClickWatcher>(
        m_store->edit(), std::make_unique<XInputClickMonitor>(),
        std::make_unique<X11DesktopWindowList>());
    // While the desktop draws icons of its own, double-clicks there are theirs.
    m_clickWatcher->setIconsShownProvider(
        [takeover = m_iconTakeover.get()] { return takeover->iconsShown(); });
    m_store->effects().setClickWatcherEnabled = [watcher = m_clickWatcher.get()](bool on) {
        watcher->setEnabled(on);
    };
    m_clickWatcher->setEnabled(m_store->doubleClickDesktop());
}

void Application::startStudio()
{
    StudioHooks hooks;
    hooks.quit = quitSoon;
    DesktopWindowManager* manager = m_windowManager.get();
    hooks.reveal = [manager](const QUuid& id) { manager->reveal(id); };
    hooks.bringToFront = [this, manager](const QUuid& id) {
        if (const WidgetModelPtr model = m_store->model(id))
            manager->bringToFront(*model);
    };
    hooks.sendToBack = [this, manager](const QUuid& id) {
        if (const WidgetModelPtr model = m_store->model(id))
            manager->sendToBack(*model);
    };
    if (!TestMode::isOn()) {
        auto login = std::make_shared<LoginItem>(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
            QCoreApplication::applicationFilePath());
        hooks.loginItemEnabled = [login] { return login->isEnabled(); };
        hooks.setLoginItemEnabled = [login](bool on) { return login->setEnabled(on).error(); };
    }
    hooks.erase = [this] {
        eraseEverything();
        quitSoon();
    };
    hooks.uninstall = [this] {
        eraseEverything();
        DataEraser::eraseCache(cacheFolder());
        const QString program = QCoreApplication::applicationFilePath();
        // What a package manager installed is its own to remove.
        const bool packaged = program.startsWith(QStringLiteral("/usr/"));
        QMessageBox::information(
            nullptr, QStringLiteral("Tessaly is uninstalled"),
            packaged ? QStringLiteral("Your data is gone. The program itself, %1, belongs to a "
                                      "package: remove it with your package manager (for "
                                      "example: sudo apt remove tessaly).")
                           .arg(program)
                     : QStringLiteral("Your data is gone. The program itself runs from %1: "
                                      "delete that folder to remove it.")
                           .arg(QFileInfo(program).absolutePath()));
        quitSoon();
    };
    hooks.organizer = m_organizer.get();
    hooks.desktopIconsUnavailable = [takeover = m_iconTakeover.get()] {
        return takeover->unavailableReason();
    };
    hooks.doubleClickUnavailable = [] {
        return DesktopClickWatcher::unavailableReason(SessionKind::current());
    };
    hooks.coverageSeen = [] { return !SessionKind::current().wayland; };
    hooks.failedShortcuts = [this] {
        return m_hotKeys ? m_hotKeys->failedLabels() : QStringList();
    };
    hooks.shortcuts = [this] { return shortcutListing(); };
    hooks.notices = [this] {
        QStringList notices;
        if (!m_store->saveProblem().isEmpty())
            notices << m_store->saveProblem();
        if (!m_iconTakeover->problem().isEmpty())
            notices << m_iconTakeover->problem();
        const ShortcutListing shortcuts = shortcutListing();
        if (m_statusItem && !m_statusItem->trayAvailable())
            notices << ShortcutTexts::noTray(shortcuts);
        if (!ShortcutTexts::notice(shortcuts).isEmpty())
            notices << ShortcutTexts::notice(shortcuts);
        if (m_hotKeys && !m_hotKeys->failedLabels().isEmpty())
            notices << QStringLiteral("Another program holds %1, so these shortcuts do nothing "
                                      "here; 'tessaly edit', 'hide', 'studio', 'tidy' and "
                                      "'keyboard' do the same from a keyboard shortcut of the "
                                      "desktop's own.")
                           .arg(m_hotKeys->failedLabels().join(QStringLiteral(", ")));
        return notices;
    };
    m_studio = std::make_unique<Studio>(*m_store, std::move(hooks));
}

void Application::eraseEverything()
{
    // In this order: nothing writes the document again, the desktop gets its icons back, then
    // what Tessaly keeps goes. Each step carries on past a failure.
    m_store->disableSaving();
    if (m_store->effects().restoreIconsIfHiddenByUs)
        m_store->effects().restoreIconsIfHiddenByUs();
    // The setting found before hiding lives in the settings file removed below.
    if (m_iconTakeover)
        m_iconTakeover->waitIdle();
    if (!TestMode::isOn()) {
        LoginItem(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                  QCoreApplication::applicationFilePath())
            .setEnabled(false);
    }
    DataEraser::eraseCache(cacheFolder() + QStringLiteral("/WebProfile"));
    const bool namedByUser = !TestMode::isOn() && !qEnvironmentVariableIsEmpty("TESSALY_HOME");
    DataEraser::eraseDataFolder(m_store->dataFolder(), namedByUser);
    DataEraser::eraseSettingsFile(UserDefaults::path());
}

void Application::startOrganizer()
{
    m_organizer = std::make_unique<Organizer>([this] { return m_store->rules(); });
    m_store->effects().reloadRules = [organizer = m_organizer.get()] {
        organizer->syncWatchers();
    };
}

void Application::tidyNow(std::function<void(const QString&)> done)
{
    const bool anyOn = std::any_of(m_store->rules().cbegin(), m_store->rules().cend(),
                                   [](const OrganizerRule& rule) { return rule.enabled; });
    if (!anyOn) {
        done(TrayTexts::noRulesOn());
        return;
    }
    m_organizer->runAllNow([done](int moved) { done(TrayTexts::tidyResult(moved)); });
}

void Application::startHotKeys()
{
    m_hotKeys = std::make_unique<HotKeys>(std::make_unique<X11HotKeyGrabber>(), TestMode::isOn());
    // On Wayland the compositor owns the keyboard: the desktop's portal is asked first, and the
    // X grab (which XWayland honours only while an X11 window has focus) is the fallback.
    if (SessionKind::current().wayland)
        m_hotKeys->setService(
            std::make_unique<GlobalShortcutsPortal>(QDBusConnection::sessionBus()));
    connect(m_hotKeys.get(), &HotKeys::routeChanged, this, [this] {
        if (qEnvironmentVariableIsSet("TESSALY_DEBUG")) {
            QStringList keys;
            for (const ShortcutListing::Entry& entry : shortcutListing().entries)
                keys << entry.command + u'=' + entry.keys;
            std::fprintf(stderr, "tessaly: shortcuts by route %d: %s\n",
                         int(m_hotKeys->route()), qPrintable(keys.join(u' ')));
        }
        if (m_hotKeys->route() != HotKeys::Route::x11FocusOnly || m_saidFocusOnly)
            return;
        m_saidFocusOnly = true;
        std::fprintf(stderr, "%s", qPrintable(ShortcutTexts::standardError(shortcutListing())));
    });
    m_store->effects().setHotKeysEnabled = [keys = m_hotKeys.get()](bool on) {
        keys->setEnabled(on);
    };
    m_hotKeys->setBindings(HotKeys::standardBindings([this] { toggleEdit(); },
                                                     [this] { toggleHideAll(); },
                                                     [this] { m_studio->open(std::nullopt); },
                                                     [this] { tidyNow([](const QString&) {}); },
                                                     [this] { m_windowManager->enterWidgets(); }));
    m_hotKeys->setEnabled(m_store->hotkeysEnabled());
    if (!m_hotKeys->failedLabels().isEmpty()) {
        std::fprintf(stderr, "tessaly: another program holds %s; use Studio or 'tessaly edit|hide|"
                             "studio|tidy|keyboard' instead.\n",
                     qPrintable(m_hotKeys->failedLabels().join(QStringLiteral(", "))));
    }
}

ShortcutListing Application::shortcutListing() const
{
    ShortcutListing listing = ShortcutTexts::standardListing();
    // The name to bind in the desktop's settings: the bare name when that finds this program.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("tessaly"));
    if (!self.isEmpty() && QFileInfo(onPath).canonicalFilePath() != self)
        listing.program = self;
    if (!m_hotKeys)
        return listing;
    switch (m_hotKeys->route()) {
    case HotKeys::Route::x11: listing.route = ShortcutListing::Route::x11; break;
    case HotKeys::Route::pending: listing.route = ShortcutListing::Route::pending; break;
    case HotKeys::Route::service: listing.route = ShortcutListing::Route::service; break;
    case HotKeys::Route::x11FocusOnly: listing.route = ShortcutListing::Route::x11FocusOnly; break;
    }
    listing.entries.clear();
    for (const HotKeys::Binding& binding : m_hotKeys->bindings())
        listing.entries.append({binding.name, m_hotKeys->keysOf(binding.id)});
    return listing;
}

void Application::startStatusItem()
{
    MenuBarHooks hooks;
    hooks.openStudio = [this](bool gallery) {
        m_studio->open(gallery ? std::optional(StudioSection::gallery) : std::nullopt);
    };
    hooks.quit = quitSoon;
    hooks.footprint = [] { return SystemMonitor::footprint(); };
    hooks.desktopIconsUnavailable = [takeover = m_iconTakeover.get()] {
        return takeover->unavailableReason();
    };
    hooks.tidy = [this](std::function<void(int)> done) { m_organizer->runAllNow(done); };
    hooks.shortcutKeys = [this](const QString& command) {
        return shortcutListing().keysFor(command);
    };
    m_statusItem = std::make_unique<StatusItem>(*m_store, std::move(hooks));
    if (!m_statusItem->trayAvailable())
        std::fprintf(stderr, "tessaly: %s\n", qPrintable(ShortcutTexts::noTray(shortcutListing())));
}

void Application::wireChrome()
{
    ChromeHooks& chrome = ChromeHooks::current();
    chrome.makeContent = [this](const WidgetModelPtr& model, const QColor& accent,
                                QWidget* parent) -> QWidget* {
        if (model && model->kind() == WidgetKind::zone)
            return new ZoneView(model, m_store.get(), accent, parent);
        return makeWidgetContent(model, accent, parent);
    };
    chrome.openStudio = [this](std::optional<QString> section, QUuid widget) {
        m_studio->open(section ? studioSectionFromName(*section) : std::nullopt,
                       widget.isNull() ? std::nullopt : std::optional<QUuid>(widget));
    };
    // The window manager starts after the hooks are set; these run only once it exists.
    chrome.bringToFront = [this](WidgetModel& model) { m_windowManager->bringToFront(model); };
    chrome.sendToBack = [this](WidgetModel& model) { m_windowManager->sendToBack(model); };
    chrome.quit = quitSoon;
}

void Application::watchPowerOff()
{
    // Logging out or shutting down: desktop icons may stay hidden when we start again at login.
    m_sessionEnd = std::make_unique<SessionEndWatch>(qApp, QDBusConnection::systemBus());
}

bool Application::poweringOff() const
{
    return m_sessionEnd && m_sessionEnd->poweringOff();
}

void Application::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_store->flush();
    if (m_iconTakeover) {
        const bool loginItem =
            !TestMode::isOn() &&
            LoginItem(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                      QCoreApplication::applicationFilePath())
                .isEnabled();
        m_iconTakeover->restoreAtQuit(m_store->restoreIconsOnQuit(), loginItem, poweringOff());
    }
}

ControlReply Application::quit()
{
    // Answer first; the quit runs once the reply is on its way.
    quitSoon();
    return {true, {}};
}

ControlReply Application::openStudio(const QString& section)
{
    std::optional<StudioSection> target;
    if (!section.isEmpty()) {
        target = studioSectionFromName(section);
        if (!target)
            return {false, QStringLiteral("There is no Studio section named “%1”. Sections: "
                                          "welcome, gallery, desktop, organizer, appearance, "
                                          "profiles, privacy, general.")
                               .arg(section)};
    }
    if (!m_studio)
        return {false, QStringLiteral("Tessaly is still starting.")};
    m_studio->open(target);
    return {true, {}};
}

ControlReply Application::toggleEdit()
{
    m_store->edit().setEditing(!m_store->edit().isEditing());
    return {true, m_store->edit().isEditing() ? QStringLiteral("Edit mode on.")
                                              : QStringLiteral("Edit mode off.")};
}

ControlReply Application::toggleHideAll()
{
    m_store->edit().setAllHidden(!m_store->edit().allHidden());
    return {true, m_store->edit().allHidden() ? QStringLiteral("Widgets hidden.")
                                              : QStringLiteral("Widgets shown.")};
}

ControlReply Application::tidy()
{
    // The command line waits for the answer; the listing runs on a worker meanwhile, so the
    // desktop keeps going in this loop.
    // The answer may come after this call has given up (a quit ends the loop): it must not
    // reach into this frame then.
    struct Wait {
        std::optional<QString> result;
        QEventLoop loop;
    };
    auto wait = std::make_shared<Wait>();
    tidyNow([wait](const QString& text) {
        wait->result = text;
        wait->loop.quit();
    });
    if (!wait->result)
        wait->loop.exec();
    if (!wait->result)
        return {false, QStringLiteral("Tessaly quit before the organizer finished.")};
    return {true, *wait->result};
}

ControlReply Application::enterWidgets()
{
    if (!m_windowManager)
        return {false, QStringLiteral("Tessaly is still starting.")};
    if (!m_windowManager->enterWidgets())
        return {false, QStringLiteral("No widget is shown to take the keyboard.")};
    return {true, QStringLiteral("The keyboard is with the widgets.")};
}

ControlReply Application::addWidget(const QString& presetId)
{
    const auto preset = Catalogue::preset(presetId);
    if (!preset)
        return {false, QStringLiteral("There is no catalogue entry named “%1”. Ids:\n%2")
                           .arg(presetId, CommandLine::catalogueList().chopped(1))};
    const WidgetModelPtr model = m_store->addWidget(*preset);
    return {true, SettingsCodec::uuidText(model->id())};
}

ControlReply Application::zones()
{
    // Zones off screen count as much as those on screen, so every zone is computed afresh from
    // the records and fresh folder reads, on a worker; the desktop keeps going in this loop.
    QList<WidgetItem> items;
    for (const WidgetModelPtr& model : m_store->widgets())
        items << model->item();
    struct Wait {
        std::optional<QJsonArray> result;
        QEventLoop loop;
    };
    auto wait = std::make_shared<Wait>();
    WorkerPool::shared().start([items, wait] {
        QJsonArray zones = ZoneListing::toJson(ZoneListing::describe(items));
        QMetaObject::invokeMethod(
            qApp,
            [wait, zones = std::move(zones)] {
                wait->result = zones;
                wait->loop.quit();
            },
            Qt::QueuedConnection);
    });
    if (!wait->result)
        wait->loop.exec();
    if (!wait->result)
        return {false, QStringLiteral("Tessaly quit before the zones were listed.")};
    return {true,
            QString::fromUtf8(QJsonDocument(*wait->result).toJson(QJsonDocument::Indented)).trimmed()};
}

ControlReply Application::widgets()
{
    QJsonArray list;
    for (const WidgetModelPtr& model : m_store->widgets())
        list.append(SettingsCodec::widgetItemToJson(model->item()));
    return {true, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)).trimmed()};
}
