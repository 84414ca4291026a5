#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <memory>

/// One shared clock for every ticking view: `now` changes on whole seconds while at least one
/// view holds it and it is not paused; otherwise no timer exists at all.
class Ticker final : public QObject {
    Q_OBJECT
public:
    explicit Ticker(QObject* parent = nullptr);
    static Ticker& shared();

    QDateTime now() const { return m_now; }
    int refs() const { return m_refs; }
    bool paused() const { return m_paused; }
    bool isRunning() const { return m_timer != nullptr; }

    void retain();
    void release();
    void setPaused(bool paused);

    /// How long from `epochMs` until the next whole second (1 to 1000 ms): ticks aim there
    /// every time, so they never drift off it.
    static int msToNextWholeSecond(qint64 epochMs);

Q_SIGNALS:
    void nowChanged(const QDateTime& now);

private:
    void reevaluate();
    void fire();
    void scheduleNext();

    QDateTime m_now;
    std::unique_ptr<QTimer> m_timer;
    int m_refs = 0;
    bool m_paused = false;
};
