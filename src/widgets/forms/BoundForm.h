#pragma once

#include "AppStore.h" // WidgetModel observes the store through a QPointer
#include "ConfigValue.h"
#include "WidgetModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

/// A form bound two-way to one live widget: controls write into the model on every user
/// change; model changes refresh the controls without writing back; a change of what the form
/// shows (its `structure`) rebuilds it. Showing a value never writes it.
class BoundForm : public QWidget {
    Q_OBJECT
public:
    explicit BoundForm(WidgetModelPtr model, QWidget* parent = nullptr);
    ~BoundForm() override;

    WidgetModel& model() const { return *m_model; }
    /// For controls that may still write while the form is being taken down.
    WidgetModelPtr sharedModel() const { return m_model; }
    /// Builds the controls now; a rebuild asked for while a control is reporting waits for the
    /// next turn of the event loop.
    void rebuild();

protected:
    /// A text naming the rows the form shows now; a change of it rebuilds the form.
    virtual QString structure() const { return {}; }
    virtual void build(QVBoxLayout* column) = 0;
    /// Called after every model change, with the controls' signals blocked.
    void addRefresher(std::function<void()> refresh) { m_refreshers.push_back(std::move(refresh)); }
    /// The builders call this once per control; it marks the control with its key for tests and
    /// accessibility tools.
    static void tagControl(QWidget* control, const QString& key);

    void write(const QString& key, const std::optional<ConfigValue>& value);
    void writeConfig(const ConfigMap& config);
    ConfigMap config() const { return m_model->config(); }
    /// Refreshes the controls, or rebuilds the form when its structure changed; subclasses
    /// call it for outside changes that the form shows (such as the theme).
    void modelChanged();

private:
    WidgetModelPtr m_model;
    QWidget* m_content = nullptr;
    QString m_builtStructure;
    std::vector<std::function<void()>> m_refreshers;
    bool m_rebuildQueued = false;
};
