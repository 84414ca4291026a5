#pragma once

#include <QAbstractButton>

/// A small button for content views, drawn in the host's palette: a rounded pill with its
/// text (the accent filled one for the main action), or a bare symbol for toolbar actions
/// such as refresh. It never takes the keyboard.
class PillButton final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { plain, prominent, symbolOnly };

    PillButton(const QString& text, Look look, QWidget* parent = nullptr);
    /// A symbol-only button; `help` is its tool tip.
    static PillButton* symbol(const QString& symbol, const QString& help, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    Look m_look;
    QString m_symbol;
    bool m_hovered = false;
};
