#pragma once

#include "BoundForm.h"

#include <functional>

/// "Placement": where and how the widget sits on the desktop.
class PlacementForm final : public BoundForm {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    /// `editKeys`: the keys that turn on Edit Layout as the desktop holds them (empty: none).
    PlacementForm(WidgetModelPtr model, Action bringToFront, Action sendToBack,
                  QString editKeys = QStringLiteral("Meta+Alt+E"), QWidget* parent = nullptr);

    /// "x X  y Y  ·  W × H" in whole points.
    static QString positionText(const CodableRect& frame);

protected:
    void build(QVBoxLayout* column) override;

private:
    Action m_bringToFront;
    Action m_sendToBack;
    QString m_editKeys;
};
