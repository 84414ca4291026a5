/*
 * Toggles "hide all" when a double-click lands where no ordinary window is. The monitor reports
 * each press to onMouseDown, which filters by click count and icon state, then waits one
 * event-loop turn before isBareDesktop tests the point against the window list. setEnabled starts
 * or stops the monitor, depending on the session.
 */
#include "DesktopClickWatcher.h"

#include "EditState.h"
#include "GlobalClickMonitor.h"
#include "PanelWindow.h"
#include "TestMode.h"

#include <QTimer>

DesktopClickWatcher::DesktopClickWatcher(EditState& edit,
                                         std::unique_ptr<GlobalClickMonitor> monitor,
                                         std::unique_ptr<DesktopWindowList> windows,
                                         QObject* parent)
    : QObject(parent), m_edit(edit), m_monitor(std::move(monitor)), m_windows(std::move(windows)),
      m_flipHeight(&PanelWindow::flipHeight)
{
    connect(m_monitor.get(), &GlobalClickMonitor::leftMouseDown, this,
            &DesktopClickWatcher::onMouseDown);
}

DesktopClickWatcher::~DesktopClickWatcher() = default;

void DesktopClickWatcher::setEnabled(bool enabled)
{
    if (TestMode::isOn())
        return;
    // The session is looked at only during this call: setSession must come first, since it neither
    // starts nor stops the monitor.
    if (enabled && worksIn(m_session))
        m_monitor->start();
    else
        m_monitor->stop();
}

bool DesktopClickWatcher::isEnabled() const { return m_monitor->isRunning(); }

QString DesktopClickWatcher::unavailableReason(const SessionKind& session)
{
    if (worksIn(session))
        return QString();
    const QString desktop = SessionKind::compositorName(session.compositor);
    const QString where = desktop.isEmpty()
        ? tr("in this Wayland session")
        : tr("in this Wayland session of %1").arg(desktop);
    return tr("Double-clicking the desktop hides the widgets only in an X11 session: %1, "
              "clicks on the desktop do not reach Tessaly. Use Hide Widgets in Tessaly's menu, "
              "or choose an X11 (Xorg) session when you log in.")
        .arg(where);
}

bool DesktopClickWatcher::isBareDesktop(QPointF point, const QList<DesktopWindowInfo>& windows,
                                        double firstScreenHeight)
{
    const double x = point.x();
    // Clicks count y from the bottom, window bounds from the top: with a height of 1080, a click
    // at y = 1000 is tested at 80.
    const double y = firstScreenHeight - point.y();
    for (const DesktopWindowInfo& w : windows) {
        if (w.layer < 0)
            continue;
        const QRectF& b = w.bounds;
        // Right and bottom edges are exclusive, so a point between two touching windows belongs to
        // one.
        if (x >= b.left() && x < b.right() && y >= b.top() && y < b.bottom())
            return false;
    }
    return true;
}

void DesktopClickWatcher::onMouseDown(int clickCount, QPointF location)
{
    // Exactly 2, so a third quick press does not toggle again. Without a provider the icons count
    // as off.
    if (clickCount != 2 || (m_iconsShown && m_iconsShown()))
        return;
    // After the click has reached its window, so the window list includes it.
    QTimer::singleShot(0, this, [this, location] {
        if (isBareDesktop(location, m_windows->onScreenWindows(), m_flipHeight()))
            m_edit.setAllHidden(!m_edit.allHidden());
    });
}
