#pragma once

#include "ControlActions.h"

#include <QObject>

#include <memory>

class AppStore;
class Studio;
class ControlService;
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
    bool poweringOff() const { return m_poweringOff; }

    // ControlActions
    ControlReply quit() override;
    ControlReply openStudio(const QString& section) override;
    ControlReply toggleEdit() override;
    ControlReply toggleHideAll() override;
    ControlReply tidy() override;
    ControlReply addWidget(const QString& presetId) override;
    ControlReply widgets() override;

private Q_SLOTS:
    void onPrepareForShutdown(bool starting);

private:
    void watchPowerOff();

    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<UnixSignals> m_signals;
    std::unique_ptr<Studio> m_studio;
    bool m_poweringOff = false;
    bool m_shutDown = false;
};
