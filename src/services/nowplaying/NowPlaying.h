#pragma once

#include "NowPlayingState.h"
#include "PlayerReport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AppStore;

/// Follows what the media players on the session bus (MPRIS2) are playing and controls them
/// for the now playing widget. It listens only while a widget holds it: every player's
/// PropertiesChanged is followed, players are asked directly when listening starts and 0.3 s
/// after each command, and a playing player wins over one that is not. All D-Bus calls are
/// asynchronous on the main thread.
class NowPlaying final : public QObject {
    Q_OBJECT
public:
    /// Opens a player application: the given player's when known, the user's default audio
    /// player otherwise.
    using Opener = std::function<void(const std::optional<QString>& player)>;

    static constexpr int commandSettleMs = 300;

    /// `store` (for the network switch) and `bus` are used for the service's whole life.
    NowPlaying(const AppStore& store, const QDBusConnection& bus, QObject* parent = nullptr);
    ~NowPlaying() override;

    const QString& title() const { return m_state.title; }
    const QString& artist() const { return m_state.artist; }
    const QString& album() const { return m_state.album; }
    bool isPlaying() const { return m_state.isPlaying; }
    const std::optional<QString>& player() const { return m_state.player; }
    const std::optional<QUrl>& artworkURL() const { return m_state.artworkURL; }
    const NowPlayingState& state() const { return m_state; }
    int refs() const { return m_refs; }
    bool isListening() const { return m_listening; }

    void retain();
    void release();
    /// "playpause", "next track" or "previous track"; anything else is ignored. With no
    /// player running, a player is opened instead.
    void send(const QString& command);
    void openPlayer();
    /// Asks every running player; the first that plays wins, else the last that answered.
    void poll();
    /// Replaces how players are opened (tests; the default launches the desktop's player).
    void setOpener(Opener opener) { m_opener = std::move(opener); }

Q_SIGNALS:
    void titleChanged();
    void artistChanged();
    void albumChanged();
    void isPlayingChanged();
    void playerChanged();
    void artworkURLChanged();

private Q_SLOTS:
    void onPropertiesChanged(const QDBusMessage& message);
    void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    void publish(const NowPlayingState& next);
    /// Forgets the shown player's state when it is not among `players` (it left the bus);
    /// true when it did.
    bool dropIfGone(const QStringList& players);
    void listPlayers(std::function<void(QStringList)> done);
    void ask(const QString& service, std::function<void(std::optional<PlayerReport>)> done);
    void call(const QString& service, const QString& method);
    bool allowNetwork() const;

    QPointer<const AppStore> m_store;
    QDBusConnection m_bus;
    NowPlayingState m_state;
    int m_refs = 0;
    bool m_listening = false;
    /// Unique bus names of the players, to their MPRIS names.
    QHash<QString, QString> m_owners;
    Opener m_opener;
};
