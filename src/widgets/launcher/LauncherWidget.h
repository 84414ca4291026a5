#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "DesktopEntry.h"
#include "WidgetModel.h"
#include "filemanager/LaunchTrust.h"
#include "textkinds/AdaptiveGrid.h"

#include <QHash>
#include <QWidget>

#include <functional>

class RunningApps;

/// The application launcher: one icon per desktop entry of "apps", with its name when "labels"
/// is on and a dot in the accent colour while the application runs. A click starts the
/// application; its menu shows the entry in the file manager or removes it. Desktop entries
/// dragged onto the widget are added. An entry that cannot start (gone, deleted, its program
/// not installed) is drawn faded, says why in its tooltip and only sounds the alert. An entry
/// the launcher rule does not trust (`LaunchTrust`: outside the application folders and not the
/// user's own executable file) is drawn faded, says why in its tooltip and is shown in the file
/// manager instead of started.
class LauncherWidget final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    using Launch = std::function<bool(const QString& path)>;
    using Reveal = std::function<void(const QString& path)>;

    /// `running` is held (and its polling runs) only while the view is on screen.
    LauncherWidget(WidgetModelPtr model, RunningApps& running, QWidget* parent = nullptr);
    LauncherWidget(WidgetModelPtr model, QWidget* parent = nullptr);
    ~LauncherWidget() override;

    /// Starts an entry; by default through the desktop's application launching.
    void setLauncher(Launch launch) { m_launch = std::move(launch); }
    /// Shows an entry that is not started; by default in the file manager.
    void setRevealer(Reveal reveal) { m_reveal = std::move(reveal); }

    QStringList apps() const;
    double iconSize() const;
    bool showsNames() const;
    bool isDropping() const { return m_dropping; }
    bool holdsRunningApps() const { return m_holding; }
    /// Whether the dot of `path` is drawn.
    bool isRunning(const QString& path) const;
    DesktopEntry::State stateOf(const QString& path) const;
    /// Whether a click on a ready entry starts it (else it is revealed).
    bool isTrusted(const QString& path) const;
    /// The item's tooltip: its name, and why it does not start, if it does not.
    QString toolTip(const QString& path) const;
    QString displayName(const QString& path) const;
    QRectF itemRect(qsizetype index) const;
    AdaptiveGrid grid() const;

    static QString emptyText() { return QStringLiteral("Drop apps here"); }

    /// Every entry as a button named after the application, described by its tooltip ("Running"
    /// while its dot shows); pressing it does what a click does. Empty, "Drop apps here".
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Item {
        std::optional<DesktopEntry> entry;
        DesktopEntry::State state = DesktopEntry::State::missing;
        LaunchTrust::Verdict trust = LaunchTrust::Verdict::missing;
    };
    const Item& item(const QString& path) const;
    void reload();
    void holdRunning();
    void activate(qsizetype index);
    qsizetype indexAt(QPointF point) const;
    void setOffset(double offset);
    void setDropping(bool dropping);
    double nameHeight() const;

    WidgetModelPtr m_model; // shared with the store
    RunningApps& m_running;
    Launch m_launch;
    Reveal m_reveal;
    mutable QHash<QString, Item> m_items; // read once per change of the list
    QStringList m_apps;
    double m_offset = 0;
    qsizetype m_pressed = -1;
    bool m_dropping = false;
    bool m_holding = false;
};
