/*
 * A command is started when it is approved, due and allowed by the model's visibility, and its
 * last result is kept for display. Configuration changes are reduced to an identity string; a
 * different string restarts the loop, which sets a due time and polls. When a run ends, its
 * callback stores the result and the next due time, which starts nothing until poll is called
 * again. The generation counter ties each callback to the restart it belongs to.
 */
#include "ScriptLoop.h"

#include "ConfigSchema.h"

#include <QPointer>

#include <algorithm>

namespace {
const QString commandKey = QStringLiteral("command");
const QString approvedKey = QStringLiteral("approvedCommand");
} // namespace

ScriptLoop::ScriptLoop(WidgetModelPtr model, Runner runner, QObject* parent)
    : QObject(parent), m_model(std::move(model)), m_runner(std::move(runner))
{
    if (!m_runner) {
        m_runner = [](const QString& command, double timeout, QObject* context,
                      std::function<void(const ShellResult&)> done) {
            CommandRunner::shared().run(command, timeout, context, std::move(done),
                                        CommandRunner::Lifetime::context);
        };
    }
    // Recorded before the signal is connected, so the first configuration change has a true value
    // to compare with.
    m_identity = identity();
    connect(m_model.get(), &WidgetModel::configChanged, this, [this] {
        const QString now = identity();
        if (now != m_identity) {
            m_identity = now;
            restart();
        } else {
            Q_EMIT changed(); // display or font size
        }
    });
    connect(m_model.get(), &WidgetModel::isVisibleChanged, this, [this] { poll(); });
    connect(m_model.get(), &WidgetModel::hiddenChanged, this, [this] { poll(); });
    restart();
}

QString ScriptLoop::command() const
{
    return ConfigSchema::text(m_model->kind(), m_model->config(), commandKey);
}

ScriptApproval::State ScriptLoop::approval() const
{
    return ScriptApproval::of(command(), m_model->text(approvedKey));
}

QString ScriptLoop::identity() const
{
    const double interval =
        ConfigSchema::number(m_model->kind(), m_model->config(), QStringLiteral("interval"));
    // The approval state is included so that approving an unchanged command also restarts. An
    // approved "date" every 30 seconds, never refreshed, gives "date|30|0|2".
    return command() + QLatin1Char('|') + QString::number(interval) + QLatin1Char('|') +
           QString::number(m_trigger) + QLatin1Char('|') + QString::number(int(approval()));
}

void ScriptLoop::restart()
{
    ++m_generation; // a run still under way reports to nobody
    m_run.reset();  // and is stopped
    m_running = false;
    m_nextRunAt.reset();
    switch (approval()) {
    case ScriptApproval::State::empty:
        m_output = tr("Set a command in Configure…");
        m_ok = true;
        break;
    // No due time is set, so poll returns early; the previous output stays.
    case ScriptApproval::State::needsApproval:
        break;
    case ScriptApproval::State::approved:
        // Due at once; if the model is hidden, the time stands until a later poll finds that it
        // may run.
        m_nextRunAt = QDateTime::currentDateTime();
        break;
    }
    Q_EMIT changed();
    poll();
}

bool ScriptLoop::mayRun() const
{
    // The check is made again right before every run, whatever led here.
    if (approval() != ScriptApproval::State::approved || m_model->hidden())
        return false;
    // Out of view, a run is still allowed while there is no output yet, so a first result can be
    // ready when the widget appears.
    return m_model->isVisible() || m_output.isEmpty();
}

void ScriptLoop::poll(const QDateTime& now)
{
    if (m_running || !m_nextRunAt || now < *m_nextRunAt || !mayRun())
        return;
    // Set before the signal and the runner, so a poll made from either cannot start a second run.
    m_running = true;
    ++m_runsStarted;
    const quint64 generation = m_generation;
    Q_EMIT changed();
    const QPointer<ScriptLoop> self(this);
    m_run = std::make_unique<QObject>();
    m_runner(command(), timeout, m_run.get(), [self, generation](const ShellResult& result) {
        // The result is dropped if the loop has been destroyed or restarted since this run began.
        if (!self || generation != self->m_generation)
            return;
        self->m_running = false;
        self->m_output = result.output;
        self->m_ok = result.success;
        // Read afresh: the interval may have changed while the command ran.
        const double interval = ConfigSchema::number(self->m_model->kind(), self->m_model->config(),
                                                     QStringLiteral("interval"));
        if (interval > 0) {
            const qint64 wait = qint64(std::max(interval, shortestInterval) * 1000);
            // Counted from the end of the run, so a slow command never overlaps itself: a 30
            // second wait after a 4 second run puts starts at least 34 seconds apart.
            self->m_nextRunAt = QDateTime::currentDateTime().addMSecs(wait);
        } else {
            // An interval of zero means no automatic repeat; the next run needs a restart, such as
            // refresh makes.
            self->m_nextRunAt.reset();
        }
        Q_EMIT self->changed();
    });
}

void ScriptLoop::refresh()
{
    ++m_trigger;
    // Stored before restarting, so a later display-only change is not mistaken for a new identity
    // and does not run the command again.
    m_identity = identity();
    restart();
}

void ScriptLoop::approve()
{
    // An empty or already approved command writes nothing. Otherwise the state in the identity
    // goes from 1 to 2, which is what sets off the restart.
    if (approval() != ScriptApproval::State::needsApproval)
        return;
    // The text shown is the text approved: one write, and the config change restarts the loop.
    m_model->setText(approvedKey, command());
}
