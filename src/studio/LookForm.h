#pragma once

#include "BoundForm.h"

class ThemeStore;

/// "Look": a widget's own appearance over the theme's (background, tint, gradient, picture).
class LookForm final : public BoundForm {
    Q_OBJECT
public:
    LookForm(WidgetModelPtr model, ThemeStore& theme, QWidget* parent = nullptr);

protected:
    QString structure() const override;
    void build(QVBoxLayout* column) override;

private:
    bool effectiveGradient() const;

    ThemeStore& m_theme;
};
