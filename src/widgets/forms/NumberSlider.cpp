/*
 * Maps a number range onto the whole-number positions of a Qt slider: position 0 is the lowest
 * value and each position adds one step. The slider holds the only copy of the value; value()
 * works it out from the position, and the text is redrawn from that. A move by the user emits
 * `edited`, while setValue() stays silent.
 */
#include "NumberSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

NumberSlider::NumberSlider(double lowest, double highest, double step, Format format,
                           QWidget* parent)
    : QWidget(parent), m_lowest(lowest), m_step(step), m_format(std::move(format)),
      m_slider(new QSlider(Qt::Horizontal, this)), m_text(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // From 0.5 to 2 in steps of 0.1 gives positions 0 to 15. Rounding absorbs a quotient such as
    // 14.999, which truncation would turn into one position too few.
    m_slider->setRange(0, int(std::lround((highest - lowest) / step)));
    m_slider->setMinimumWidth(140);
    m_text->setMinimumWidth(44);
    m_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_text->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_slider, 1);
    row->addWidget(m_text);
    if (!m_format)
        m_format = [step](double v) {
            return step < 1 ? QString::number(v, 'f', step < 0.1 ? 2 : 1)
                            : QString::number(qRound64(v));
        };
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        updateText();
        Q_EMIT edited(value());
    });
    updateText();
}

double NumberSlider::value() const
{
    return m_lowest + m_slider->value() * m_step;
}

void NumberSlider::setValue(double value)
{
    // Blocking the slider also silences the constructor's handler, so the text has to be updated
    // by hand below.
    const QSignalBlocker block(m_slider);
    // NaN and infinity land on the lowest value. Clamping comes before rounding, so the conversion
    // to int cannot overflow.
    const double steps = std::isfinite(value) ? (value - m_lowest) / m_step : 0;
    m_slider->setValue(int(std::lround(std::clamp(steps, 0.0, double(m_slider->maximum())))));
    updateText();
}

QString NumberSlider::valueText() const
{
    return m_text->text();
}

void NumberSlider::updateText()
{
    m_text->setText(m_format(value()));
}
