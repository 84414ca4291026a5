/*
 * Plays the part of a media player on a test bus. A test builds a property map with track(), gives
 * it to a FakePlayer, and clients fetch it over D-Bus. Incoming calls arrive in handleMessage(),
 * which reads and edits the same public `properties` that change() replaces and announces.
 * PlayPause edits that map without sending a signal, so a client sees the new state only when it
 * asks again or the test calls change().
 */
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

#include <atomic>

namespace FakeMpris {

inline const QString path = QStringLiteral("/org/mpris/MediaPlayer2");

// Empty arguments leave their key out of the metadata instead of sending an empty value, so
// track("Playing", "Song") yields just a title and a track id.
inline QVariantMap track(const QString& status, const QString& title,
                         const QStringList& artists = {}, const QString& album = {},
                         const QString& artUrl = {})
{
    // The id is wrapped as an object path so that it travels with that D-Bus type and not as a
    // string. It is the same for each track.
    QVariantMap metadata{{QStringLiteral("xesam:title"), title},
                         {QStringLiteral("mpris:trackid"),
                          QVariant::fromValue(QDBusObjectPath(QStringLiteral("/t/1")))}};
    if (!artists.isEmpty())
        metadata.insert(QStringLiteral("xesam:artist"), artists);
    if (!album.isEmpty())
        metadata.insert(QStringLiteral("xesam:album"), album);
    if (!artUrl.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), artUrl);
    return {{QStringLiteral("PlaybackStatus"), status},
            {QStringLiteral("Metadata"), metadata},
            {QStringLiteral("Volume"), 1.0}};
}

/// A media player on its own connection to the private bus: answers GetAll from `properties`,
/// records the player methods called, and toggles between playing and paused on PlayPause.
class FakePlayer final : public QDBusVirtualObject {
public:
    // The connection name is derived from the player's name, so two players alive at once need
    // different names to get separate connections.
    FakePlayer(const QString& address, const QString& name)
        : m_name(name),
          m_connection(QDBusConnection::connectToBus(address, QStringLiteral("player-") + name))
    {
        // The object comes before the service name: a client that reacts to the name appearing can
        // query the player at once.
        m_connection.registerVirtualObject(path, this);
        m_connection.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + name);
    }

    ~FakePlayer() override
    {
        m_connection.unregisterObject(path);
        m_connection.unregisterService(QStringLiteral("org.mpris.MediaPlayer2.") + m_name);
        QDBusConnection::disconnectFromBus(QStringLiteral("player-") + m_name);
    }

    bool connected() const { return m_connection.isConnected(); }

    QString introspect(const QString&) const override { return {}; }

    // Returning true means a reply was sent from here; false leaves the answer to Qt D-Bus.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
            message.member() == QLatin1String("GetAll")) {
            ++getAlls;
            connection.send(rawReply.isValid() ? message.createReply(rawReply)
                                               : message.createReply(QVariant(properties)));
            return true;
        }
        if (message.interface() == QLatin1String("org.mpris.MediaPlayer2.Player")) {
            calls.append(message.member());
            if (message.member() == QLatin1String("PlayPause")) {
                // Only "Playing" turns into "Paused"; a stopped or missing status becomes
                // "Playing".
                const bool playing =
                    properties.value(QStringLiteral("PlaybackStatus")) == QLatin1String("Playing");
                properties.insert(QStringLiteral("PlaybackStatus"),
                                  playing ? QStringLiteral("Paused") : QStringLiteral("Playing"));
            }
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

    /// Changes the properties and says so on the bus, as a player does.
    void change(const QVariantMap& now)
    {
        // The whole map is replaced, so keys left out of `now` are gone from the next GetAll,
        // though the signal names none as invalidated.
        properties = now;
        QDBusMessage signal =
            QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("PropertiesChanged"));
        signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << now << QStringList();
        m_connection.send(signal);
    }

    QVariantMap properties;
    /// When valid, GetAll answers with this instead of a property map.
    QVariant rawReply;
    // Player methods in order of arrival, repeats included, also those that have no effect here.
    QStringList calls;
    /// GetAll requests answered so far.
    std::atomic<int> getAlls{0};

private:
    QString m_name;
    QDBusConnection m_connection;
};

} // namespace FakeMpris

using FakeMpris::FakePlayer;
using FakeMpris::track;
