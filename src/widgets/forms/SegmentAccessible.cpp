/*
 * Gives segmented pickers and their buttons their own accessible interfaces. Qt calls factory()
 * with an object; a picker gets a plain grouping interface, a button whose direct parent is a
 * picker gets a SegmentAccessible, and anything else gets null so that Qt can ask elsewhere. The
 * overrides then read the live button and pass on what they don't handle to QAccessibleWidget.
 */
#include "SegmentAccessible.h"

#include "SegmentedPicker.h"

#include <QAbstractButton>

SegmentAccessible::SegmentAccessible(QAbstractButton* segment)
    : QAccessibleWidget(segment, QAccessible::RadioButton)
{
}

QAccessibleInterface* SegmentAccessible::factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("SegmentedPicker")) {
        if (auto* picker = qobject_cast<SegmentedPicker*>(object))
            return new QAccessibleWidget(picker, QAccessible::Grouping);
        return nullptr;
    }
    // The class name is not checked here: the parent decides, so tool buttons outside a picker
    // keep their usual interface.
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button && qobject_cast<SegmentedPicker*>(button->parent()))
        return new SegmentAccessible(button);
    return nullptr;
}

QAbstractButton* SegmentAccessible::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QString SegmentAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return !button()->accessibleName().isEmpty() ? button()->accessibleName()
                                                     : button()->text();
    case QAccessible::Description: {
        // The tool tip repeats the label; said once is enough.
        const QString tip = QAccessibleWidget::text(t);
        // Asks this same method for the name, so the comparison also holds when the name came from
        // the button's text.
        return tip == text(QAccessible::Name) ? QString() : tip;
    }
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State SegmentAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = button()->isChecked();
    return s;
}

QStringList SegmentAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void SegmentAccessible::doAction(const QString& actionName)
{
    // click() takes the same path as the mouse, so the picker updates its choice and emits
    // `activated`; setting the checked state alone would report nothing.
    if (actionName == pressAction() || actionName == toggleAction())
        button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList SegmentAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
