#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "CommandRunner.h"
#include "WidgetModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;
class WidgetTitle;

/// The shortcuts widget: a grid of tiles, one per chosen shortcut script; a click runs the
/// script directly (no shell reads its name) with a 120-second time-out, its tile spinning
/// until it ends. The output is not shown and failures are not reported.
class ShortcutsView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    using Runner = std::function<void(const ProgramCall& call, double timeout, QObject* context,
                                      std::function<void(const ShellResult&)> done)>;

    static constexpr double timeout = 120;
    static constexpr double spacing = 6;
    static constexpr double minimumTileWidth = 96;
    static constexpr double tileHeight = 54;

    /// Without a runner, the shared command runner; scripts are looked up in `folder`, by
    /// default the user's shortcut scripts folder.
    ShortcutsView(WidgetModelPtr model, Runner runner = {}, QWidget* parent = nullptr,
                  QString folder = {});

    QStringList names() const;
    std::optional<QString> runningName() const { return m_runningName; }
    /// Runs the named shortcut as a click on its tile does.
    void run(const QString& name);
    /// The tile under a point, as an index into `names`.
    std::optional<int> tileAt(QPointF point) const;
    QRectF tileRect(int index) const;
    /// How many columns fit in `width`.
    static int columnsFor(double width);

    /// A button per shortcut, named as its tile, "Running" while it runs; or the hint to pick
    /// some. The title is a widget of its own.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double gridTop() const;
    static QString emptyText();
    double contentHeight() const;

    WidgetModelPtr m_model;
    Runner m_runner;
    QString m_folder;
    WidgetTitle* m_title = nullptr; // children
    QVariantAnimation* m_spinner = nullptr;
    std::optional<QString> m_runningName;
    double m_scroll = 0;
};
