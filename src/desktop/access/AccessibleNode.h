#pragma once

#include <QAccessible>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

/// What a content view draws, as an assistive technology should read it: a role, the words
/// (name) and the current value in the view's own formats, a few states, where it is drawn (in
/// the view's coordinates; empty when it has no place of its own), an action for things that
/// work like buttons, and the parts inside it.
struct AccessibleNode final {
    QAccessible::Role role = QAccessible::StaticText;
    QString name;
    QString value;
    QString description;
    bool checkable = false;
    bool checked = false;
    bool selectable = false;
    bool selected = false;
    bool focused = false;
    QRectF rect;
    /// What a press does (a button, a key, a checkable task); empty for none. Not compared.
    std::function<void()> press;
    QList<AccessibleNode> children;

    /// What a screen reader says after the name: the description, else the value where it adds
    /// to the name (the bridge gives a screen reader no value of a part without a number).
    QString spokenDescription() const;

    /// Same words, states, places and parts; the press action is not compared.
    bool operator==(const AccessibleNode& other) const;

    /// Convenience makers for the common parts.
    static AccessibleNode text(const QString& name, const QRectF& rect = {});
    static AccessibleNode button(const QString& name, std::function<void()> press,
                                 const QRectF& rect = {});
};

/// One change between two descriptions of the same view, at a path of child indices.
struct AccessibleChange final {
    enum class Kind { name, value, state, structure };
    QList<int> path;
    Kind kind = Kind::name;
    bool operator==(const AccessibleChange& other) const = default;
};

/// The changes from `before` to `after`: a changed name, value or state where it happened; a
/// part whose children came, went or changed role is one structure change, not looked into.
QList<AccessibleChange> accessibleChanges(const AccessibleNode& before,
                                          const AccessibleNode& after);
/// The node at `path` below `root`, or nullptr.
const AccessibleNode* accessibleNodeAt(const AccessibleNode& root, const QList<int>& path);
