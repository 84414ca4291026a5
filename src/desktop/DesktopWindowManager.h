#pragma once

#include "WidgetModel.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>

class AppStore;
class DisplayArrangement;
class SessionSignals;
class Ticker;
class WidgetPanel;

/// Puts every widget of the active profile on the desktop: one panel per live widget model,
/// kept in step with the store's widget list, placed on the right display when displays come
/// and go, mirrored on every other display when asked, stacked by "layer", shown and hidden
/// for the widget's hidden flag and for "hide all"; and pauses the shared clock (and the
/// system sampler, through a hook) while nobody can see the desktop.
class DesktopWindowManager final : public QObject {
    Q_OBJECT
public:
    DesktopWindowManager(AppStore& store, DisplayArrangement& displays, SessionSignals& session,
                         Ticker& ticker, QObject* parent = nullptr);
    ~DesktopWindowManager() override;

    /// Told true while paused and false after; the system monitor connects here.
    void setSystemMonitorPauseHook(std::function<void(bool)> hook)
    {
        m_systemMonitorPaused = std::move(hook);
    }

    /// Called once at launch, after the store has loaded.
    void start();

    void bringToFront(WidgetModel& model);
    void sendToBack(WidgetModel& model);
    /// Shows the widget (clearing its hidden flag and "hide all") and blinks it.
    void reveal(const QUuid& id);

    /// Places every widget for the current displays; `force` as if the arrangement changed.
    void displaysChanged(bool force);
    /// Brings the panels to front in "layer" order, so higher layers cover lower ones.
    void restack();

    /// Gives the keyboard to the first shown widget in reading order; false when none is shown.
    bool enterWidgets();
    /// Moves the keyboard from `from` to the next (or previous) shown widget in reading order.
    void moveKeyboard(const WidgetPanel* from, bool forward, quint32 time);
    /// The shown panels, mirrors included, in reading order.
    QList<WidgetPanel*> readingOrder() const;

    WidgetPanel* panel(const QUuid& id) const;
    QList<WidgetPanel*> mirrors(const QUuid& id) const;
    bool isPaused() const { return m_displaysAsleep || m_sessionInactive || m_screenLocked; }

    /// The widgets in the order their panels are brought to front, lowest "layer" first
    /// (equal layers in list order); hidden widgets and everything under "hide all" left out.
    static QList<WidgetModelPtr> restackOrder(const QList<WidgetModelPtr>& widgets,
                                              bool allHidden);

private:
    void syncPanels();
    void updateVisibility(const WidgetModelPtr& model);
    void updateAllVisibility();
    void refreshMirrors();
    void refreshMirrors(const WidgetModelPtr& model);
    void applyPause();
    void watchMirrorSettings();
    void closePanel(WidgetPanel& panel);
    void watchTour(WidgetPanel& panel);

    AppStore& m_store;
    DisplayArrangement& m_displays;
    SessionSignals& m_session;
    Ticker& m_ticker;
    std::function<void(bool)> m_systemMonitorPaused;

    std::map<QUuid, std::unique_ptr<WidgetPanel>> m_panels;
    std::map<QUuid, QMetaObject::Connection> m_hiddenBags;
    std::map<QUuid, std::map<QString, std::unique_ptr<WidgetPanel>>> m_mirrors;
    QList<QMetaObject::Connection> m_mirrorSettingBags;
    QHash<QUuid, QString> m_mirrorSettings;
    bool m_displaysAsleep = false;
    bool m_sessionInactive = false;
    bool m_screenLocked = false;
    bool m_started = false;

    QTimer m_iconPolicyDebounce;
    QTimer m_displayDebounce;
    QTimer m_restackDebounce;
};
