#pragma once

#include <QAbstractButton>

/// A plain header button of a zone: one symbol in the secondary colour (the primary one while
/// hovered), named for screen readers after what it does.
class HeaderButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit HeaderButton(const QString& symbol, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    QSize sizeHint() const override { return {20, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_symbol;
    bool m_hovered = false;
};
