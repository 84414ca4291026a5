#pragma once

#include "ControlActions.h"
#include "ShortcutListing.h"

#include <QObject>

#include <functional>

#include <memory>

class AppStore;
class DesktopClickWatcher;
class DesktopIconTakeover;
class IconHostChangeWatch;
class DesktopWindowManager;
class HotKeys;
class Organizer;
class StatusItem;
class LogindSessionSignals;
class QtDisplayArrangement;
class SessionEndWatch;
class Studio;
class UnixSignals;

/// The composition root: owns the long-lived services in the order they depend on each other,
/// runs the launch sequence and the quit sequence, and answers the control bus.
class Application final : public QObject, public ControlActions {
    Q_OBJECT
public:
    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    /// Runs the launch sequence; `control` is false when the control bus is off.
    void launch(bool control);
    /// Writes the settings and hands the desktop back; runs once, before the event loop ends.
    void shutdown();

    AppStore& store() { return *m_store; }
    Studio& studio() { return *m_studio; }
    HotKeys* hotKeys() { return m_hotKeys.get(); }
    StatusItem* statusItem() { return m_statusItem.get(); }
    Organizer* organizer() { return m_organizer.get(); }
    bool poweringOff() const;

    // ControlActions
    ControlReply quit() override;
    ControlReply openStudio(const QString& section) override;
    ControlReply toggleEdit() override;
    ControlReply toggleHideAll() override;
    ControlReply tidy() override;
    ControlReply enterWidgets() override;
    ControlReply addWidget(const QString& presetId) override;
    ControlReply widgets() override;
    ControlReply zones() override;

private:
    void startIconTakeover();
    void startDesktop();
    void startClickWatcher();
    void startStudio();
    void wireChrome();
    void watchPowerOff();
    void startHotKeys();
    void startOrganizer();
    /// Saving off, icons back, login item, web data, data folder and settings file removed.
    void eraseEverything();
    /// Runs every enabled rule now; `done` gets the result text for the user.
    void tidyNow(std::function<void(const QString&)> done);
    void startStatusItem();
    /// The shortcuts as they stand, for the texts that list them.
    ShortcutListing shortcutListing() const;

    // Declared in the order they depend on each other, so they are destroyed the other way
    // round: nothing outlives the store it refers to.
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<UnixSignals> m_signals;
    std::unique_ptr<DesktopIconTakeover> m_iconTakeover;
    std::unique_ptr<IconHostChangeWatch> m_iconHostWatch;
    std::unique_ptr<QtDisplayArrangement> m_displays;
    std::unique_ptr<LogindSessionSignals> m_session;
    std::unique_ptr<DesktopWindowManager> m_windowManager;
    std::unique_ptr<DesktopClickWatcher> m_clickWatcher;
    std::unique_ptr<Organizer> m_organizer;
    std::unique_ptr<Studio> m_studio;
    std::unique_ptr<HotKeys> m_hotKeys;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<SessionEndWatch> m_sessionEnd;
    bool m_shutDown = false;
    bool m_saidFocusOnly = false;
};
