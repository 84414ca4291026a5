#include "SegmentedPicker.h"

#include "SymbolGlyph.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

SegmentedPicker::SegmentedPicker(const QList<Segment>& segments, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group->setExclusive(false);
    for (int i = 0; i < segments.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const Segment& s = segments[i];
        if (!s.symbol.isEmpty() && SymbolGlyph::hasGlyphs()) {
            button->setIcon(SymbolGlyph::icon(s.symbol, palette().color(QPalette::ButtonText)));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else {
            button->setText(s.label);
        }
        button->setToolTip(s.label);
        button->setAccessibleName(s.label);
        const bool first = i == 0;
        const bool last = i == segments.size() - 1;
        button->setProperty("segment", first && last ? "only"
                                       : first       ? "first"
                                       : last        ? "last"
                                                     : "middle");
        m_group->addButton(button, i);
        row->addWidget(button);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        setCurrentIndex(id);
        Q_EMIT activated(id);
    });
}

int SegmentedPicker::currentIndex() const
{
    for (QAbstractButton* b : m_group->buttons()) {
        if (b->isChecked())
            return m_group->id(b);
    }
    return -1;
}

void SegmentedPicker::setCurrentIndex(int index)
{
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(m_group->id(b) == index);
}

int SegmentedPicker::count() const
{
    return int(m_group->buttons().size());
}

QToolButton* SegmentedPicker::segment(int index) const
{
    return qobject_cast<QToolButton*>(m_group->button(index));
}
