#pragma once

#include <QToolButton>

/// A colour well without opacity: shows a colour and lets the user pick another in the
/// colour dialog; `chosen` reports the pick as a colour string ("#RRGGBB").
class ColourButton final : public QToolButton {
    Q_OBJECT
public:
    explicit ColourButton(QWidget* parent = nullptr);

    QString colour() const { return m_hex; }
    /// Shows `hex` without reporting it.
    void setColour(const QString& hex);
    /// What a pick in the dialog does.
    void choose(const QColor& colour);

Q_SIGNALS:
    void chosen(const QString& hex);

private:
    void pick();
    void paintEvent(QPaintEvent* event) override;

    QString m_hex = QStringLiteral("#FFFFFF");
};
