#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "CommandRunner.h"
#include "ScriptApproval.h"
#include "WidgetModel.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

/// The script widget's runs: the approved command through the command runner with a 15-second
/// time-out, again every "interval" seconds (at least 2; 0 or less runs once). It runs only
/// while the widget is on screen or has shown nothing yet, never while the user has hidden it,
/// and never a command that is not approved. A change of command, approval, interval or a
/// refresh starts over: the run under way is stopped and its result dropped.
class ScriptLoop final : public QObject {
    Q_OBJECT
public:
    /// `context` belongs to one run and is destroyed when that run is no longer wanted; the
    /// runner stops the command then.
    using Runner = std::function<void(const QString& command, double timeout, QObject* context,
                                      std::function<void(const ShellResult&)> done)>;

    static constexpr double timeout = 15;
    static constexpr double shortestInterval = 2;

    /// Without a runner, the shared command runner.
    explicit ScriptLoop(WidgetModelPtr model, Runner runner = {}, QObject* parent = nullptr);

    ScriptApproval::State approval() const;
    QString command() const;
    QString output() const { return m_output; }
    bool ok() const { return m_ok; }
    bool running() const { return m_running; }
    /// How many runs have started, for tests.
    int runsStarted() const { return m_runsStarted; }
    /// When the next run is due; nothing when no further run is planned.
    std::optional<QDateTime> nextRunAt() const { return m_nextRunAt; }

    /// Starts a run when one is due at `now` and allowed; the view calls it on every tick and
    /// the loop itself whenever its inputs change.
    void poll(const QDateTime& now = QDateTime::currentDateTime());
    /// The refresh button: runs again at once.
    void refresh();
    /// "Allow and Run": approves the command shown now.
    void approve();

Q_SIGNALS:
    void changed();

private:
    QString identity() const;
    void restart();
    bool mayRun() const;

    WidgetModelPtr m_model;
    Runner m_runner;
    QString m_identity;
    std::unique_ptr<QObject> m_run; // the context of the run under way
    quint64 m_generation = 0;
    int m_trigger = 0;
    int m_runsStarted = 0;
    QString m_output;
    bool m_ok = true;
    bool m_running = false;
    std::optional<QDateTime> m_nextRunAt;
};
