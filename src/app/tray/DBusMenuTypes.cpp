/*
 * Converts the menu's values to and from D-Bus messages. The order of the fields in each pair of
 * operators is the wire format, so writer and reader must change together. A layout holds its
 * children as variants, and both its operators recurse through them down the tree.
 */
#include "DBusMenuTypes.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuLayout& layout)
{
    out.beginStructure();
    out << layout.id << layout.properties;
    // The element type is named up front, so an item without children still sends a properly typed
    // empty array.
    out.beginArray(qMetaTypeId<QDBusVariant>());
    // A D-Bus signature cannot refer to itself, so each child travels inside a variant;
    // marshalling that variant calls this operator again.
    for (const DBusMenuLayout& child : layout.children)
        out << QDBusVariant(QVariant::fromValue(child));
    out.endArray();
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuLayout& layout)
{
    in.beginStructure();
    in >> layout.id >> layout.properties;
    // Children are appended below, so those of a reused object must go first.
    layout.children.clear();
    in.beginArray();
    while (!in.atEnd()) {
        QDBusVariant child;
        in >> child;
        // A structure inside a received variant arrives as a QDBusArgument still to be read, which
        // the next extraction does by recursion.
        const QDBusArgument nested = child.variant().value<QDBusArgument>();
        DBusMenuLayout node;
        nested >> node;
        layout.children.append(node);
    }
    in.endArray();
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuItemProperties& item)
{
    out.beginStructure();
    out << item.id << item.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuItemProperties& item)
{
    in.beginStructure();
    in >> item.id >> item.properties;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuEvent& event)
{
    out.beginStructure();
    out << event.id << event.eventId << event.data << event.timestamp;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuEvent& event)
{
    in.beginStructure();
    in >> event.id >> event.eventId >> event.data >> event.timestamp;
    in.endStructure();
    return in;
}

// Must run before these types are sent or received, as Qt finds the operators above through this
// registration.
void registerDBusMenuTypes()
{
    qDBusRegisterMetaType<DBusMenuLayout>();
    qDBusRegisterMetaType<DBusMenuItemProperties>();
    qDBusRegisterMetaType<DBusMenuItemPropertiesList>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<DBusMenuEventList>();
}
