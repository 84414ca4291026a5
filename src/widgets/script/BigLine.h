#pragma once

#include "DescribedView.h"

#include <QWidget>

/// One line of text centred in bold rounded type of `size` points, shrunk down to
/// `shrinkLimit` of it so that it fits; beyond that it is cut with an ellipsis.
class BigLine final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    explicit BigLine(QWidget* parent = nullptr);

    static constexpr double size = 40;
    static constexpr double shrinkLimit = 0.3;

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColour(const QColor& colour);
    /// The point size the text is drawn at in `width` pixels.
    double fittedSize(double width) const;

    /// The whole line, however it is cut on screen.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fontAt(double size) const;

    QString m_text;
    QColor m_colour;
};
