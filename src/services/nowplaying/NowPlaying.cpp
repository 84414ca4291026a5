/*
 * Tracks MPRIS players over D-Bus and keeps one NowPlayingState for display. The first retain()
 * subscribes to bus signals, learns which unique name belongs to which player and polls; the last
 * release() undoes the subscriptions. State arrives in two ways: a change signal leads to ask()
 * and handle() for that player, while poll() asks all listed players and applies one chosen
 * answer. Both end in publish(), which emits the change signals. Replies come later through the
 * event loop, so callbacks check that the service still exists before touching it.
 */
#include "NowPlaying.h"

#include "AppStore.h"
#include "PlayerLauncher.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include <memory>

namespace {

// The trailing dot matters: the prefix matches bus names of players, such as
// org.mpris.MediaPlayer2.vlc, but not the bare interface name.
const QString mprisPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
// Also bounds poll(), which waits for all answers: one silent player can hold back the result for
// up to 5 seconds before its call fails and counts as no answer.
constexpr int callTimeoutMs = 5000;

} // namespace

NowPlaying::NowPlaying(const AppStore& store, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_store(&store), m_bus(bus)
{
    // The default opener captures `this` and uses the service's own bus connection, so it must not
    // outlive the service.
    m_opener = [this](const std::optional<QString>& player) {
        PlayerLauncher::open(m_bus, player);
    };
}

NowPlaying::~NowPlaying()
{
    // Holders may remain at destruction. Setting the count to 1 makes a single release() reach
    // zero and unsubscribe, even if three were left.
    if (m_listening) {
        m_refs = 1;
        release();
    }
}

bool NowPlaying::allowNetwork() const
{
    // Once the store is gone the pointer is null and the network counts as not allowed.
    return m_store && m_store->allowNetwork();
}

void NowPlaying::retain()
{
    // Holders are counted: with two, the second call only raises the count to 2, and listening
    // ends when both have released.
    if (m_refs++ > 0)
        return;
    m_listening = true;
    // The empty service name subscribes to this signal from any sender; onPropertiesChanged()
    // sorts out which player it came from.
    m_bus.connect(QString(), mprisPath, propertiesInterface, QStringLiteral("PropertiesChanged"),
                  this, SLOT(onPropertiesChanged(QDBusMessage)));
    // Subscribed before the players are listed, so one that starts in between is still noticed by
    // onNameOwnerChanged().
    m_bus.connect(busService, busPath, busService, QStringLiteral("NameOwnerChanged"), this,
                  SLOT(onNameOwnerChanged(QString, QString, QString)));
    const QPointer<NowPlaying> self(this);
    listPlayers([self](const QStringList& players) {
        if (!self)
            return;
        for (const QString& name : players) {
            // Signals carry the sender's unique name, such as :1.42, not its MPRIS name. The owner
            // of each running player is asked for here; later arrivals are filled in by
            // onNameOwnerChanged().
            QDBusMessage owner = QDBusMessage::createMethodCall(busService, busPath, busService,
                                                                QStringLiteral("GetNameOwner"));
            owner << name;
            auto* watcher =
                new QDBusPendingCallWatcher(self->m_bus.asyncCall(owner, callTimeoutMs), self);
            connect(watcher, &QDBusPendingCallWatcher::finished, self,
                    [self, name](QDBusPendingCallWatcher* w) {
                        w->deleteLater();
                        const QDBusPendingReply<QString> reply = *w;
                        if (self && reply.isValid())
                            self->m_owners.insert(reply.value(), name);
                    });
        }
    });
    // Does its own listing and does not depend on m_owners, so it need not wait for the owner
    // replies above.
    poll();
}

void NowPlaying::release()
{
    // A release without a matching retain is ignored, which keeps the count from going negative.
    if (m_refs == 0)
        return;
    if (--m_refs > 0)
        return;
    m_listening = false;
    m_bus.disconnect(QString(), mprisPath, propertiesInterface, QStringLiteral("PropertiesChanged"),
                     this, SLOT(onPropertiesChanged(QDBusMessage)));
    m_bus.disconnect(busService, busPath, busService, QStringLiteral("NameOwnerChanged"), this,
                     SLOT(onNameOwnerChanged(QString, QString, QString)));
    // Owner changes are no longer heard, so the map would go stale; the next first retain() builds
    // it anew. The displayed state is kept.
    m_owners.clear();
}

void NowPlaying::onNameOwnerChanged(const QString& name, const QString& oldOwner,
                                    const QString& newOwner)
{
    if (!name.startsWith(mprisPrefix))
        return;
    // An empty old owner means the name has just appeared, an empty new one that it has left the
    // bus. A handover has both, so the old entry goes before the new one is added.
    if (!oldOwner.isEmpty())
        m_owners.remove(oldOwner);
    if (!newOwner.isEmpty())
        m_owners.insert(newOwner, name);
    // The shown player quit (or was killed): the poll drops its state and shows what the
    // others say, or nothing.
    if (newOwner.isEmpty() && m_state.player == name)
        poll();
}

void NowPlaying::onPropertiesChanged(const QDBusMessage& message)
{
    if (!m_listening)
        return;
    const QList<QVariant> arguments = message.arguments();
    // The signal's first argument names the interface whose properties changed. Players also emit
    // it for other interfaces on the same path, and those changes are ignored.
    if (arguments.isEmpty() || arguments.first().metaType() != QMetaType::fromType<QString>() ||
        arguments.first().toString() != playerInterface)
        return;
    // A sender not in the map is not a known player, or its GetNameOwner reply is still pending;
    // either way the change is skipped.
    const QString source = m_owners.value(message.service());
    if (source.isEmpty())
        return;
    // A change carries only what changed; ask for the whole picture.
    const QPointer<NowPlaying> self(this);
    ask(source, [self, source](std::optional<PlayerReport> report) {
        // The reply can arrive after the last release(), so listening is checked again here.
        if (!self || !report || !self->m_listening)
            return;
        // The state is copied now, not when the question was sent, so changes made while waiting
        // are kept and handle() judges against what is shown at this moment.
        NowPlayingState next = self->m_state;
        next.handle(*report, source, self->allowNetwork());
        self->publish(next);
    });
}

// Passes on an empty list when the call fails, which callers cannot tell from no player running.
void NowPlaying::listPlayers(std::function<void(QStringList)> done)
{
    const QDBusMessage list = QDBusMessage::createMethodCall(busService, busPath, busService,
                                                             QStringLiteral("ListNames"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(list, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        QStringList players;
        if (reply.isValid()) {
            for (const QString& name : reply.value()) {
                if (name.startsWith(mprisPrefix))
                    players.append(name);
            }
        }
        // A fixed order makes the choices repeatable: poll() breaks ties by it and send() falls
        // back on its first name.
        players.sort();
        done(players);
    });
}

// Fetches all Player properties of one service. `done` gets nullopt on an error, a timeout or a
// reply of another shape.
void NowPlaying::ask(const QString& service, std::function<void(std::optional<PlayerReport>)> done)
{
    QDBusMessage getAll = QDBusMessage::createMethodCall(service, mprisPath, propertiesInterface,
                                                         QStringLiteral("GetAll"));
    getAll << playerInterface;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(getAll, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        // The signature is checked before the cast, so that only a string-to-variant map is
        // demarshalled.
        if (reply.type() != QDBusMessage::ReplyMessage ||
            reply.signature() != QLatin1String("a{sv}") || reply.arguments().isEmpty())
            return done(std::nullopt);
        const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
        done(PlayerReport::fromProperties(qdbus_cast<QVariantMap>(argument)));
    });
}

void NowPlaying::poll()
{
    const QPointer<NowPlaying> self(this);
    listPlayers([self](const QStringList& players) {
        if (!self)
            return;
        self->dropIfGone(players);
        if (players.isEmpty())
            return;
        // One slot per player, shared by the callbacks. Answers are stored by index, so the order
        // in which they arrive does not affect the choice.
        auto answers = std::make_shared<QList<std::optional<PlayerReport>>>(players.size());
        auto pending = std::make_shared<int>(int(players.size()));
        for (int i = 0; i < players.size(); ++i) {
            self->ask(players.at(i), [self, players, answers, pending,
                                      i](std::optional<PlayerReport> report) {
                (*answers)[i] = std::move(report);
                // Counts down for failed calls too, so the last reply of either kind makes the
                // choice.
                if (--*pending > 0 || !self)
                    return;
                // In order: a stopped or silent player is passed over; the first that plays
                // wins; otherwise the last that answered is shown.
                std::optional<int> chosen;
                // Paused, Playing, Paused picks index 1 and stops there; Paused, Paused picks
                // index 1 as the last; Stopped, Paused picks index 1 because the first is skipped.
                for (int j = 0; j < players.size(); ++j) {
                    const auto& answer = answers->at(j);
                    if (!answer || answer->status.isEmpty() ||
                        answer->status == QLatin1String("Stopped"))
                        continue;
                    chosen = j;
                    if (answer->status == QLatin1String("Playing"))
                        break;
                }
                // Nobody qualified, so the state stays as dropIfGone() left it.
                if (!chosen)
                    return;
                NowPlayingState next = self->m_state;
                next.apply(*answers->at(*chosen), players.at(*chosen), self->allowNetwork());
                self->publish(next);
            });
        }
    });
}

// Sends a Player method without arguments. The outcome is not inspected: after success or error
// alike, a poll follows to show what the player now reports.
void NowPlaying::call(const QString& service, const QString& method)
{
    const QDBusMessage message =
        QDBusMessage::createMethodCall(service, mprisPath, playerInterface, method);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, callTimeoutMs), this);
    const QPointer<NowPlaying> self(this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [self](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // The delay counts from the reply, not from sending, and gives the player time to update
        // its properties before it is asked.
        QTimer::singleShot(commandSettleMs, self, [self] {
            if (self)
                self->poll();
        });
    });
}

void NowPlaying::send(const QString& command)
{
    static const QHash<QString, QString> methods = {
        {QStringLiteral("playpause"), QStringLiteral("PlayPause")},
        {QStringLiteral("next track"), QStringLiteral("Next")},
        {QStringLiteral("previous track"), QStringLiteral("Previous")}};
    // An unknown command yields an empty method name and goes no further, so nothing is sent on
    // the bus.
    const QString method = methods.value(command);
    if (method.isEmpty())
        return;
    // The shown player may have quit since: a command for it goes to another running one,
    // or opens one as when there was none.
    const QPointer<NowPlaying> self(this);
    listPlayers([self, method](const QStringList& players) {
        if (!self)
            return;
        // Has to come before the player is read below, or the command could go to a name that has
        // left the bus.
        self->dropIfGone(players);
        if (self->m_state.player)
            return self->call(*self->m_state.player, method);
        if (players.isEmpty())
            return self->openPlayer();
        self->call(players.first(), method);
    });
}

// Publishing an empty state also clears m_state.player, which is what lets send() move on to
// another player.
bool NowPlaying::dropIfGone(const QStringList& players)
{
    if (!m_state.player || players.contains(*m_state.player))
        return false;
    publish(NowPlayingState{});
    return true;
}

// Passes the shown player if there is one. When reached through send() there is none, so the
// opener gets nullopt.
void NowPlaying::openPlayer()
{
    if (m_opener)
        m_opener(m_state.player);
}

void NowPlaying::publish(const NowPlayingState& next)
{
    const NowPlayingState before = m_state;
    // The whole state is replaced before the first signal, so a slot reading several properties
    // sees them all from the same report. Fields that did not change emit nothing: a pause with
    // the same track emits isPlayingChanged() alone.
    m_state = next;
    if (before.title != next.title)
        Q_EMIT titleChanged();
    if (before.artist != next.artist)
        Q_EMIT artistChanged();
    if (before.album != next.album)
        Q_EMIT albumChanged();
    if (before.isPlaying != next.isPlaying)
        Q_EMIT isPlayingChanged();
    if (before.player != next.player)
        Q_EMIT playerChanged();
    if (before.artworkURL != next.artworkURL)
        Q_EMIT artworkURLChanged();
}
