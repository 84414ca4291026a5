#pragma once

#include "TrayPalette.h"

#include <QAbstractButton>

/// A profile in the popover's switcher: its symbol and name on a capsule, filled with the
/// accent for the active profile.
class ProfileChip final : public QAbstractButton {
    Q_OBJECT
public:
    ProfileChip(const TrayPalette& palette, const QString& symbol, const QString& name,
                bool active, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    TrayPalette m_palette;
    QString m_symbol;
    bool m_active = false;
};
