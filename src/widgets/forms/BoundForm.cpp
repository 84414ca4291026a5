#include "BoundForm.h"

#include "ConfigEdits.h"

#include <QTimer>
#include <QVBoxLayout>

BoundForm::BoundForm(WidgetModelPtr model, QWidget* parent)
    : QWidget(parent), m_model(std::move(model))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(m_model.get(), &WidgetModel::configChanged, this, &BoundForm::modelChanged);
    connect(m_model.get(), &WidgetModel::hiddenChanged, this, &BoundForm::modelChanged);
    connect(m_model.get(), &WidgetModel::frameChanged, this, &BoundForm::modelChanged);
}

BoundForm::~BoundForm()
{
    // Qt takes the controls down after this, and one may still write its last edit then (a
    // command still being typed); the form stops listening before its parts are gone.
    disconnect(m_model.get(), nullptr, this, nullptr);
}

void BoundForm::rebuild()
{
    m_rebuildQueued = false;
    m_refreshers.clear();
    if (m_content) {
        // The old controls may be the ones reporting right now.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    m_builtStructure = structure();
    build(column);
    layout()->addWidget(m_content);
    for (const auto& refresh : m_refreshers)
        refresh();
}

void BoundForm::tagControl(QWidget* control, const QString& key)
{
    control->setObjectName(key);
    control->setProperty("configKey", key);
}

void BoundForm::write(const QString& key, const std::optional<ConfigValue>& value)
{
    m_model->setConfig(ConfigEdits::with(m_model->config(), key, value));
}

void BoundForm::writeConfig(const ConfigMap& config)
{
    m_model->setConfig(config);
}

void BoundForm::modelChanged()
{
    if (structure() != m_builtStructure) {
        if (!m_rebuildQueued) {
            m_rebuildQueued = true;
            QTimer::singleShot(0, this, [this] {
                if (m_rebuildQueued)
                    rebuild();
            });
        }
        return;
    }
    for (const auto& refresh : m_refreshers)
        refresh();
}
