#pragma once

#include "TrayPalette.h"

#include <QAbstractButton>

/// A command row of the popover: the symbol in the accent, the title and, at the trailing end,
/// the shortcut hint; highlighted while the pointer is over it.
class MenuRow final : public QAbstractButton {
    Q_OBJECT
public:
    MenuRow(const TrayPalette& palette, QWidget* parent = nullptr);

    void set(const QString& title, const QString& symbol, const QString& hint = {});
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TrayPalette m_palette;
    QString m_symbol;
    QString m_hint;
    bool m_hovered = false;
};
