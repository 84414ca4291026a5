/*
 * Compares trees of accessible nodes and lists what changed between two of them. Each change
 * carries a path of child indices from the root, which accessibleNodeAt() resolves back to a node.
 * The small factories build text and button nodes.
 */
#include "AccessibleNode.h"

bool AccessibleNode::operator==(const AccessibleNode& o) const
{
    // `press` takes no part, since std::function objects cannot be compared with each other; nodes
    // differing just in their action are equal. Comparing children recurses through the whole
    // subtree.
    return role == o.role && name == o.name && value == o.value && description == o.description
           && checkable == o.checkable && checked == o.checked && selectable == o.selectable
           && selected == o.selected && focused == o.focused && rect == o.rect
           && children == o.children;
}

QString AccessibleNode::spokenDescription() const
{
    if (!description.isEmpty())
        return description;
    // A value that repeats the name is dropped, so it is not spoken twice.
    return value == name ? QString() : value;
}

AccessibleNode AccessibleNode::text(const QString& name, const QRectF& rect)
{
    AccessibleNode node;
    node.role = QAccessible::StaticText;
    node.name = name;
    node.rect = rect;
    return node;
}

AccessibleNode AccessibleNode::button(const QString& name, std::function<void()> press,
                                      const QRectF& rect)
{
    AccessibleNode node;
    node.role = QAccessible::Button;
    node.name = name;
    node.press = std::move(press);
    node.rect = rect;
    return node;
}

namespace {
void collect(const AccessibleNode& a, const AccessibleNode& b, QList<int>& path,
             QList<AccessibleChange>& out)
{
    if (a.name != b.name)
        out.append({path, AccessibleChange::Kind::name});
    if (a.value != b.value)
        out.append({path, AccessibleChange::Kind::value});
    // These five flags share one state entry, however many of them differ.
    if (a.checkable != b.checkable || a.checked != b.checked || a.selectable != b.selectable
        || a.selected != b.selected || a.focused != b.focused)
        out.append({path, AccessibleChange::Kind::state});
    bool sameShape = a.children.size() == b.children.size();
    for (qsizetype i = 0; sameShape && i < a.children.size(); ++i)
        sameShape = a.children.at(i).role == b.children.at(i).role;
    // Children are paired by index, which means little once their number or roles differ. One
    // structure entry then stands for the whole subtree, and the descent stops.
    if (!sameShape) {
        out.append({path, AccessibleChange::Kind::structure});
        return;
    }
    for (qsizetype i = 0; i < a.children.size(); ++i) {
        // One path list serves the whole recursion, and each entry copies it as it stands: the
        // second child of the first child is reported as 0, 1. The removal afterwards restores it
        // for the next sibling.
        path.append(int(i));
        collect(a.children.at(i), b.children.at(i), path, out);
        path.removeLast();
    }
}
} // namespace

QList<AccessibleChange> accessibleChanges(const AccessibleNode& before,
                                          const AccessibleNode& after)
{
    QList<AccessibleChange> out;
    QList<int> path;
    collect(before, after, path, out);
    return out;
}

const AccessibleNode* accessibleNodeAt(const AccessibleNode& root, const QList<int>& path)
{
    // An empty path gives the root. The result points into `root`, so it must not outlive that
    // tree or a change to its children.
    const AccessibleNode* node = &root;
    for (int i : path) {
        if (i < 0 || i >= node->children.size())
            return nullptr;
        node = &node->children.at(i);
    }
    return node;
}
