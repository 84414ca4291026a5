#include "WidgetPanel.h"

#include "AppStore.h"
#include "DisplayArrangement.h"
#include "DisplayGeometry.h"
#include "chrome/WidgetHost.h"

#include <QKeyEvent>

WidgetPanel::WidgetPanel(WidgetModelPtr model, AppStore& store, DisplayArrangement& displays,
                         std::optional<QString> mirrorOn)
    : PanelWindow(model->kind() == WidgetKind::zone), m_model(std::move(model)), m_store(store),
      m_displays(displays), m_mirrorOn(std::move(mirrorOn))
{
    setWindowTitle(m_model->title());
    m_content = new WidgetHost(m_model, m_store, this);

    refreshFrame();
    connect(m_model.get(), &WidgetModel::frameChanged, this, &WidgetPanel::refreshFrame);
    applyInputSettings();
    connect(m_model.get(), &WidgetModel::configChanged, this, &WidgetPanel::applyInputSettings);
    connect(&m_store.edit(), &EditState::isEditingChanged, this,
            &WidgetPanel::applyInputSettings);
    connect(this, &PanelWindow::exposedChanged, this, [this](bool exposed) {
        if (exposed != m_model->isVisible())
            m_model->setVisible(exposed);
    });
}

WidgetPanel::~WidgetPanel() = default;

CodableRect WidgetPanel::targetFrame() const
{
    if (!m_mirrorOn)
        return m_model->frame();
    return DisplayGeometry::mappedFrame(m_model->frame(), *m_mirrorOn, m_displays.arrangement());
}

void WidgetPanel::refreshFrame()
{
    const CodableRect target = targetFrame();
    if (target.isFinite() && !(target == frame()))
        setFrame(target);
}

void WidgetPanel::applyInputSettings()
{
    const bool editing = m_store.edit().isEditing();
    setClickThrough(m_model->boolean(QStringLiteral("clickThrough"), false) && !editing);
    setFloating(m_model->boolean(QStringLiteral("floating"), false));
    m_private = m_model->boolean(QStringLiteral("private"), false);
}

void WidgetPanel::layoutChildren()
{
    m_content->setGeometry(rect());
}

void WidgetPanel::resizeEvent(QResizeEvent* event)
{
    PanelWindow::resizeEvent(event);
    layoutChildren();
}

void WidgetPanel::keyPressEvent(QKeyEvent* event)
{
    if (m_model->handleKey(event))
        return;
    PanelWindow::keyPressEvent(event);
}
