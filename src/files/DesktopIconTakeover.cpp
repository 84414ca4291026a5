/*
 * Switches the desktop's own icons off and on through a host object and keeps in a settings file
 * what was set before. A request passes through switchTo and switchFrom on the main thread, then
 * through request to work and apply on the queue's worker, whose answer returns to finished as a
 * queued call. m_mutex guards only the hand-over in m_pending and m_running. A failure starts a
 * timer that repeats the request if it is still current.
 */
#include "DesktopIconTakeover.h"

#include <QCoreApplication>
#include <QSettings>
#include <QThread>
#include <QTimer>

namespace {
bool onMainThread(const QObject* object)
{
    return QThread::currentThread() == object->thread();
}
} // namespace

// m_inert is worked out from m_host, so m_host has to stay declared before it in the class, and
// the host must not be null.
DesktopIconTakeover::DesktopIconTakeover(std::unique_ptr<DesktopIconHost> host,
                                         QString defaultsPath, bool inert, Timing timing,
                                         QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_defaultsPath(std::move(defaultsPath)),
      m_inert(inert || !m_host->canSwitch()), m_timing(timing)
{
}

DesktopIconTakeover::DesktopIconTakeover(std::unique_ptr<DesktopIconHost> host,
                                         QString defaultsPath, bool inert, QObject* parent)
    : DesktopIconTakeover(std::move(host), std::move(defaultsPath), inert, Timing(), parent)
{
}

DesktopIconTakeover::~DesktopIconTakeover() = default;

bool DesktopIconTakeover::markerSet() const
{
    return QSettings(m_defaultsPath, QSettings::IniFormat).value(QLatin1String(markerKey)).toBool();
}

void DesktopIconTakeover::setMarker(bool on) const
{
    QSettings defaults(m_defaultsPath, QSettings::IniFormat);
    defaults.setValue(QLatin1String(markerKey), on);
    // Written out at once, so the marker outlives a crash that follows.
    defaults.sync();
}

void DesktopIconTakeover::setDesktopIconsShown(bool shown)
{
    Q_ASSERT(onMainThread(this));
    if (!m_inert)
        switchTo(shown, false);
}

void DesktopIconTakeover::switchTo(bool shown, bool clearMarker)
{
    // Once a switch has been requested, that request stands for the desktop's state, even before
    // the worker has carried it out.
    if (m_lastRequested) {
        switchFrom(*m_lastRequested, shown, clearMarker);
        return;
    }
    // Only the first request asks the desktop what it shows, on the worker; the main thread
    // never waits for the desktop's tools.
    ++m_readsPending;
    m_queue.post([this, shown, clearMarker] {
        const Result<DesktopIconHost::Setting> setting = m_host->read(m_timing.callTimeout);
        const std::optional<bool> current =
            setting ? std::optional<bool>(m_host->showsIcons(setting.value())) : std::nullopt;
        if (current)
            m_knownShown = *current ? 1 : 0;
        QMetaObject::invokeMethod(
            this,
            [this, shown, clearMarker, current, error = setting.error()] {
                --m_readsPending;
                if (m_lastRequested) {
                    // A request made meanwhile already settled what was shown.
                    switchFrom(*m_lastRequested, shown, clearMarker);
                } else if (current) {
                    switchFrom(*current, shown, clearMarker);
                } else {
                    // Without knowing what the desktop shows, nothing is claimed (no marker):
                    // the same request is made again later, unless another has been made by
                    // then.
                    m_unreadRequest = shown;
                    finished(shown, error);
                }
            },
            Qt::QueuedConnection);
    });
}

void DesktopIconTakeover::switchFrom(bool current, bool shown, bool clearMarker)
{
    m_unreadRequest.reset();
    // When a first request changes nothing, m_lastRequested stays unset and the next request reads
    // the desktop again.
    if (current != shown) {
        m_lastRequested = shown;
        // Set before the worker starts, so a hide that is cut short still leaves the marker for
        // restoreIfHiddenByUs to find.
        setMarker(!shown);
        request(shown, false);
    }
    // Needed when the icons turned out to be shown already: the branch above was skipped and an
    // older marker would stay.
    if (clearMarker)
        setMarker(false);
}

void DesktopIconTakeover::restoreIfHiddenByUs()
{
    Q_ASSERT(onMainThread(this));
    if (m_inert || !markerSet())
        return;
    // The marker stays while the desktop could not even be read: a later try still knows.
    switchTo(true, true);
}

// Keeps a single waiting value, so the newest request wins. If show and then hide arrive while an
// earlier hide is being applied, m_pending ends as false and the show is never carried out.
void DesktopIconTakeover::request(bool shown, bool retry)
{
    std::lock_guard lock(m_mutex);
    // A retry never replaces a newer request.
    if (retry && m_pending)
        return;
    m_pending = shown;
    if (!m_running) {
        m_running = true;
        m_queue.post([this] { work(); });
    }
}

void DesktopIconTakeover::work()
{
    for (;;) {
        bool wanted = false;
        {
            std::lock_guard lock(m_mutex);
            if (!m_pending) {
                // Cleared under the same lock that found nothing pending, so a request made right
                // after sees false and posts a new job instead of relying on this one.
                m_running = false;
                return;
            }
            wanted = *m_pending;
            m_pending.reset();
        }
        const Result<void> done = apply(wanted);
        QMetaObject::invokeMethod(
            this, [this, wanted, error = done.error()] { finished(wanted, error); },
            Qt::QueuedConnection);
    }
}

DesktopIconHost::Setting DesktopIconTakeover::settingToShow() const
{
    QSettings defaults(m_defaultsPath, QSettings::IniFormat);
    if (defaults.value(QLatin1String(hostKey)).toString() == m_host->id()) {
        const QVariant value = defaults.value(QLatin1String(settingKey));
        const DesktopIconHost::Setting before =
            value.isValid() ? DesktopIconHost::Setting(value.toString()) : std::nullopt;
        // A remembered setting is used only if this host counts it as showing icons. A missing key
        // stands for no setting at all and is judged the same way.
        if (m_host->showsIcons(before))
            return before;
    }
    return m_host->shownSetting();
}

Result<void> DesktopIconTakeover::apply(bool shown)
{
    const Result<DesktopIconHost::Setting> current = m_host->read(m_timing.callTimeout);
    if (!current)
        return Error{current.error()};
    const bool shownNow = m_host->showsIcons(current.value());
    m_knownShown = shownNow ? 1 : 0;
    // Returning here on a repeated hide also protects the remembered setting: going on would
    // overwrite it with the hidden one.
    if (shownNow == shown)
        return {};
    DesktopIconHost::Setting target;
    if (shown) {
        target = settingToShow();
    } else {
        // Remembered before anything changes, so even a crash right after leaves it behind.
        QSettings defaults(m_defaultsPath, QSettings::IniFormat);
        defaults.setValue(QLatin1String(hostKey), m_host->id());
        // An unset value is kept as a missing key, which settingToShow reads back as unset.
        if (current.value())
            defaults.setValue(QLatin1String(settingKey), *current.value());
        else
            defaults.remove(QLatin1String(settingKey));
        defaults.sync();
        target = m_host->hiddenSetting();
    }
    if (const Result<void> written = m_host->write(target, m_timing.callTimeout); !written)
        return written;
    m_knownShown = shown ? 1 : 0;
    return m_host->reload(m_timing.relaunchTimeout);
}

void DesktopIconTakeover::finished(bool shown, const QString& error)
{
    if (!error.isEmpty()) {
        // Tried again later, unless the user has asked for something else by then.
        QTimer::singleShot(m_timing.retryDelay, this, [this, shown] {
            // An empty m_lastRequested equals neither true nor false, so the second branch serves
            // requests whose first read failed. A show then goes through restoreIfHiddenByUs,
            // which checks the marker again.
            if (m_lastRequested == shown)
                request(shown, true);
            else if (!m_lastRequested && m_unreadRequest == shown)
                shown ? restoreIfHiddenByUs() : setDesktopIconsShown(false);
        });
    }
    const QString problem = error.isEmpty()
                                ? QString()
                                : (shown ? QStringLiteral("Couldn't show the desktop icons: %1.")
                                         : QStringLiteral("Couldn't hide the desktop icons: %1."))
                                      .arg(error);
    if (problem != m_problem) {
        m_problem = problem;
        Q_EMIT problemChanged();
    }
}

void DesktopIconTakeover::waitIdle()
{
    Q_ASSERT(onMainThread(this));
    // An answer taken in may post more work (a first read leads to a switch).
    for (;;) {
        // The order matters: once the queue is empty its answers have been posted, and
        // sendPostedEvents delivers them without a running event loop. Only then do m_running and
        // m_readsPending tell whether an answer started new work.
        m_queue.wait();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        std::lock_guard lock(m_mutex);
        if (!m_running && m_readsPending == 0)
            return;
    }
}

bool DesktopIconTakeover::iconsShown() const
{
    // A host that cannot switch says whether its desktop draws icons all the same.
    if (!m_host->canSwitch())
        return m_host->showsIcons(DesktopIconHost::Setting());
    // Unknown counts as shown: double-clicks then stay the desktop's.
    return m_knownShown != 0;
}

void DesktopIconTakeover::refresh()
{
    Q_ASSERT(onMainThread(this));
    if (!m_host->canSwitch() || m_refreshQueued.exchange(true))
        return;
    m_queue.post([this] {
        // Cleared before the read, so a change announced while the read runs queues another one.
        m_refreshQueued = false;
        if (const auto setting = m_host->read(m_timing.callTimeout))
            m_knownShown = m_host->showsIcons(setting.value()) ? 1 : 0;
    });
}

void DesktopIconTakeover::restoreAtQuit(bool restoreRequested, bool loginItemEnabled,
                                        bool poweringOff)
{
    Q_ASSERT(onMainThread(this));
    if (m_inert)
        return;
    // Answers taken in here can still change the marker, so it is looked at afterwards.
    waitIdle();
    if (!restoreRequested || !markerSet() || (loginItemEnabled && poweringOff))
        return;
    const Result<DesktopIconHost::Setting> current = m_host->read(m_timing.quitTimeout);
    if (!current || m_host->showsIcons(current.value()))
        return;
    if (m_host->write(settingToShow(), m_timing.quitTimeout))
        m_host->reload(m_timing.quitTimeout);
}
