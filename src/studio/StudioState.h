#pragma once

#include "StudioSection.h"

#include <QObject>
#include <QUuid>

#include <optional>

/// Where Studio is: the section shown and the widget selected in My Desktop. Lives as long as
/// the process, so Studio reopens where it was.
class StudioState final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    StudioSection section() const { return m_section; }
    void setSection(StudioSection section);
    std::optional<QUuid> selectedWidget() const { return m_selectedWidget; }
    void setSelectedWidget(const std::optional<QUuid>& id);

Q_SIGNALS:
    void sectionChanged(StudioSection section);
    void selectedWidgetChanged();

private:
    StudioSection m_section = StudioSection::gallery;
    std::optional<QUuid> m_selectedWidget;
};
