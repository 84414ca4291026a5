#pragma once

#include "DescribedView.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

/// The header row widgets open with: an optional symbol in the accent colour, then the text in
/// upper case with 0.6 points of letter spacing, bold 10 points in the secondary colour, 5
/// points between symbol and text.
class WidgetTitle final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    WidgetTitle(const QString& text, std::optional<QString> symbol = std::nullopt,
                QWidget* parent = nullptr);

    QString text() const { return m_text; }
    /// What is drawn: the text in upper case.
    QString shownText() const { return m_text.toUpper(); }
    std::optional<QString> symbol() const { return m_symbol; }
    void setText(const QString& text);
    void setSymbol(std::optional<QString> symbol);
    /// Defaults to the palette's Highlight, which the host sets to the theme's accent.
    void setAccent(const QColor& accent);
    QColor accent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double symbolGap = 5;

    /// The title's words as a static text.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    QString m_text;
    std::optional<QString> m_symbol;
    std::optional<QColor> m_accent;
};
