#pragma once

#include <QAbstractButton>

/// A small round button drawing one symbol on a material disc, with a help text; used by the
/// edit overlay.
class ChromeButton final : public QAbstractButton {
    Q_OBJECT
public:
    ChromeButton(const QString& symbol, const QString& help, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override { return {26, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const QString m_symbol;
    bool m_hovered = false;
};
