#include "Application.h"

#include "AppStore.h"
#include "Catalogue.h"
#include "DataFolder.h"
#include "DesktopClickWatcher.h"
#include "DesktopWindowManager.h"
#include "LogindSessionSignals.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SettingsCodec.h"
#include "Studio.h"
#include "chrome/ChromeHooks.h"
#include "Ticker.h"
#include "UnixSignals.h"
#include "X11DesktopWindowList.h"
#include "XInputClickMonitor.h"

#include <QApplication>
#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

namespace {
ControlReply notYet(const QString& what)
{
    return {false, QStringLiteral("%1 is not available in this version of Tessaly yet.").arg(what)};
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

Application::~Application() { shutdown(); }

void Application::launch(bool /*control*/)
{
    // 1-2. The document, then the daily backup of what was loaded.
    m_store->load();
    m_store->backup();
    // 3. The window manager puts a panel on the desktop for every widget. Owned by this object.
    auto* displays = new QtDisplayArrangement(this);
    auto* session = new LogindSessionSignals(QDBusConnection::systemBus(),
                                             QDBusConnection::sessionBus(), this);
    auto* windowManager =
        new DesktopWindowManager(*m_store, *displays, *session, Ticker::shared(), this);
    windowManager->start();
    // 4. The desktop double-click watcher, now and whenever the setting changes.
    auto* clickWatcher = new DesktopClickWatcher(
        m_store->edit(), std::make_unique<XInputClickMonitor>(),
        std::make_unique<X11DesktopWindowList>(), this);
    StoreEffects effects;
    effects.setClickWatcherEnabled = [watcher = QPointer(clickWatcher)](bool on) {
        if (watcher)
            watcher->setEnabled(on);
    };
    m_store->setEffects(effects);
    clickWatcher->setEnabled(m_store->doubleClickDesktop());
    // 5. LAUNCH: organizer
    // 6-7. LAUNCH: status item and main menu
    // 8. LAUNCH: hot keys
    // 9. Power-off observer.
    watchPowerOff();
    // 10. LAUNCH: studio (first run: Welcome, 0.4 s later, while not onboarded)
    StudioHooks studioHooks;
    studioHooks.quit = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
    const QPointer<DesktopWindowManager> manager(windowManager);
    studioHooks.reveal = [manager](const QUuid& id) {
        if (manager)
            manager->reveal(id);
    };
    studioHooks.bringToFront = [this, manager](const QUuid& id) {
        if (const WidgetModelPtr model = m_store->model(id); model && manager)
            manager->bringToFront(*model);
    };
    studioHooks.sendToBack = [this, manager](const QUuid& id) {
        if (const WidgetModelPtr model = m_store->model(id); model && manager)
            manager->sendToBack(*model);
    };
    m_studio = std::make_unique<Studio>(*m_store, std::move(studioHooks));
    ChromeHooks::current().openStudio = [this](std::optional<QString> section, QUuid widget) {
        m_studio->open(section ? studioSectionFromName(*section) : std::nullopt,
                       widget.isNull() ? std::nullopt : std::optional<QUuid>(widget));
    };
    if (!m_store->onboarded()) {
        QTimer::singleShot(400, this, [this] {
            if (!m_store->onboarded())
                m_studio->open(StudioSection::welcome);
        });
    }
}

void Application::watchPowerOff()
{
    // Logging out or shutting down: desktop icons may stay hidden when we start again at login.
    if (auto* gui = qobject_cast<QGuiApplication*>(qApp)) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this] { m_poweringOff = true; });
    }
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForShutdown"),
        this, SLOT(onPrepareForShutdown(bool)));
}

void Application::onPrepareForShutdown(bool starting)
{
    if (starting)
        m_poweringOff = true;
}

void Application::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_store->flush();
    // LAUNCH: desktop icons quit hook (restoreAtQuit with restoreIconsOnQuit and the login item)
}

ControlReply Application::quit()
{
    // Answer first; the quit runs once the reply is on its way.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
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

ControlReply Application::tidy() { return notYet(QStringLiteral("The organizer")); }

ControlReply Application::addWidget(const QString& presetId)
{
    const auto preset = Catalogue::preset(presetId);
    if (!preset)
        return {false, QStringLiteral("There is no catalogue entry named “%1”.").arg(presetId)};
    const WidgetModelPtr model = m_store->addWidget(*preset);
    return {true, SettingsCodec::uuidText(model->id())};
}

ControlReply Application::widgets()
{
    QJsonArray list;
    for (const WidgetModelPtr& model : m_store->widgets())
        list.append(SettingsCodec::widgetItemToJson(model->item()));
    return {true, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)).trimmed()};
}
