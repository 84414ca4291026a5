#pragma once

#include <QDBusConnection>
#include <QObject>

#include <memory>

class AppStore;
class Net;
class NowPlaying;
class WeatherService;

/// The shared services the content views stand on, each made the first time a view asks for
/// it: the network gate (on the store's network switch), the weather service behind it and the
/// now playing service on the session bus. Installed once by the composition root as a child of
/// the store, so it ends with the store and never outlives it.
class WidgetServices final : public QObject {
    Q_OBJECT
public:
    /// Makes the shared instance for `store` (replacing one made before).
    static WidgetServices& install(AppStore& store);
    /// The same with a gate made by the caller and a bus of its choice: tests and the
    /// screenshot tool point the gate at a local server and use a private bus.
    static WidgetServices& install(AppStore& store, std::unique_ptr<Net> net,
                                   const QDBusConnection& bus);
    /// The installed instance; null before `install`.
    static WidgetServices* current();

    ~WidgetServices() override;

    Net& net();
    WeatherService& weather();
    NowPlaying& nowPlaying();
    AppStore& store() { return m_store; }

private:
    WidgetServices(AppStore& store, std::unique_ptr<Net> net, const QDBusConnection& bus);

    AppStore& m_store;
    QDBusConnection m_bus;
    std::unique_ptr<Net> m_net;
    std::unique_ptr<WeatherService> m_weather;
    std::unique_ptr<NowPlaying> m_nowPlaying;
};
