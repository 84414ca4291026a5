/*
 * Builds a row of checkable tool buttons and makes them act as one radio group. Each button's id
 * in the button group is its segment index, and the buttons' checked states are the only record of
 * the choice. Clicks and arrow keys both go through setCurrentIndex(), which also moves the Tab
 * stop, and then emit `activated`; a direct call to setCurrentIndex() emits nothing.
 */
#include "SegmentedPicker.h"

#include "SegmentAccessible.h"
#include "SymbolGlyph.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

SegmentedPicker::SegmentedPicker(const QList<Segment>& segments, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    // A function-local static runs its initialiser once per process, so further pickers don't
    // install the factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(&SegmentAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // An exclusive group would not let its checked button be unchecked, so "none chosen" could not
    // be shown. setCurrentIndex() keeps at most one checked instead.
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
        // The position in the row is exposed as a property, which a style sheet can select on; a
        // single segment is both first and last and so gets "only".
        button->setProperty("segment", first && last ? "only"
                                       : first       ? "first"
                                       : last        ? "last"
                                                     : "middle");
        button->installEventFilter(this);
        m_group->addButton(button, i);
        row->addWidget(button);
    }
    updateTabStop();
    // The click has already toggled the button, so clicking the chosen segment has just unchecked
    // it. setCurrentIndex() checks it again before the choice is reported.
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
    updateTabStop();
}

void SegmentedPicker::updateTabStop()
{
    const int chosen = currentIndex();
    for (QAbstractButton* b : m_group->buttons()) {
        const int id = m_group->id(b);
        // With nothing chosen, segment 0 takes Tab, otherwise the keyboard could not reach the
        // group at all. The others still take focus from a click.
        b->setFocusPolicy(id == chosen || (chosen < 0 && id == 0) ? Qt::StrongFocus
                                                                  : Qt::ClickFocus);
    }
}

void SegmentedPicker::step(int from, int delta)
{
    const int n = count();
    for (int i = 1; i < n; ++i) {
        // Adding n before the second remainder keeps the index positive: with 4 segments, one step
        // back from 0 gives (-1 + 4) % 4 = 3. The loop stops short of n, so it never comes back to
        // `from`, and nothing happens when no other segment is enabled.
        const int to = ((from + delta * i) % n + n) % n;
        QToolButton* next = segment(to);
        if (!next->isEnabled())
            continue;
        setCurrentIndex(to);
        // Focus has to follow the choice, because the next arrow key counts from the button that
        // receives it.
        next->setFocus(Qt::OtherFocusReason);
        Q_EMIT activated(to);
        return;
    }
}

bool SegmentedPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const int from = button ? m_group->id(button) : -1;
    if (from < 0)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QWidget::eventFilter(watched, event);
    // A right-to-left layout mirrors the row, so Left and Right swap to follow what is on screen;
    // Up and Down keep to index order.
    const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    switch (key->key()) {
    case Qt::Key_Right:
        step(from, forward);
        return true;
    case Qt::Key_Left:
        step(from, -forward);
        return true;
    case Qt::Key_Down:
        step(from, 1);
        return true;
    case Qt::Key_Up:
        step(from, -1);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

int SegmentedPicker::count() const
{
    return int(m_group->buttons().size());
}

QToolButton* SegmentedPicker::segment(int index) const
{
    return qobject_cast<QToolButton*>(m_group->button(index));
}
