#pragma once

#include "AccessibleNode.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

class DescribedView;
class QWidget;

/// Keeps a described view's published description: rebuilt lazily after each repaint, and,
/// while an assistive technology listens, compared with what was last published so that a
/// change event goes out only for what really changed, at most once a second per view (a
/// ticking clock or stopwatch says its new value once a second, never at every frame).
class DescriptionPublisher final : public QObject {
    Q_OBJECT
public:
    /// Watches `painted` (the view itself, or the widget it draws on) for repaints.
    DescriptionPublisher(QWidget* view, QWidget* painted, DescribedView& described);

    /// The description now; rebuilt only when the view repainted since the last call.
    const AccessibleNode& current();
    QWidget* view() const { return m_view; }
    /// Marks the description stale and publishes what changed (a repaint does this).
    void refresh();

    static constexpr int leastInterval = 1000; // milliseconds between two sends

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void publish();
    void send(const AccessibleNode& before, const AccessibleNode& after,
              const QList<AccessibleChange>& changes);

    QWidget* m_view; // parent
    QWidget* m_painted; // the view or its child
    DescribedView& m_described;
    AccessibleNode m_cache;
    bool m_stale = true;
    std::optional<AccessibleNode> m_published;
    QElapsedTimer m_lastSent;
    QTimer m_pending;
};
