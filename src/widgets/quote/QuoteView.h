#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QDate>
#include <QWidget>

class Ticker;
class WidgetTicks;

/// The quote of the day; a click shows the next one. It repaints when the day turns or the
/// quote changes.
class QuoteView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    QuoteView(WidgetModelPtr model, const QColor& accent, QWidget* parent = nullptr);
    QuoteView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent);

    /// The entry shown now.
    QString entry() const;
    void next();

    /// The saying and its author as drawn; pressing it shows another, as a click does.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WidgetModelPtr m_model;
    QColor m_accent;
    QDate m_today;
    qint64 m_index = 0;
    WidgetTicks* m_ticks = nullptr; // child
};
