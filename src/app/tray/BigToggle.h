#pragma once

#include "TrayPalette.h"

#include <QAbstractButton>

/// One of the popover's two large switches: a symbol, a title and a shortcut hint stacked,
/// filled with the accent while on.
class BigToggle final : public QAbstractButton {
    Q_OBJECT
public:
    BigToggle(const TrayPalette& palette, QWidget* parent = nullptr);

    void set(const QString& title, const QString& symbol, bool on, const QString& hint);
    bool isOn() const { return m_on; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TrayPalette m_palette;
    QString m_symbol;
    QString m_hint;
    bool m_on = false;
};
