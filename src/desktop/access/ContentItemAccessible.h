#pragma once

#include <QAccessibleInterface>
#include <QList>

class ContentAccessible;

/// One described part of a content view (a day, a task, a key, a file): it reads the view's
/// current description at its path, so it stays right as the view changes, and is invalid
/// once that path no longer exists. Owned by the view's ContentAccessible.
class ContentItemAccessible final : public QAccessibleInterface,
                                    public QAccessibleActionInterface {
public:
    ContentItemAccessible(ContentAccessible* owner, QList<int> path);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const QList<int>& path() const { return m_path; }

private:
    ContentAccessible* m_owner; // owns this
    QList<int> m_path;
};
