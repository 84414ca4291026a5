#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

/// What assistive technologies see of a segmented picker: the picker is a group named after its
/// row, each segment a radio button (a checkable tool button would otherwise read as a check
/// box, which says nothing of the choice being exclusive).
class SegmentAccessible final : public QAccessibleWidget {
public:
    explicit SegmentAccessible(QAbstractButton* segment);

    /// Installed once by the first picker; answers for pickers and their segments only.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAbstractButton* button() const;
};
