#include "WidgetServices.h"

#include "AppStore.h"
#include "Net.h"
#include "NowPlaying.h"
#include "WeatherService.h"

#include <QPointer>

namespace {
QPointer<WidgetServices>& instance()
{
    static QPointer<WidgetServices> services;
    return services;
}
} // namespace

WidgetServices& WidgetServices::install(AppStore& store)
{
    return install(store, nullptr, QDBusConnection::sessionBus());
}

WidgetServices& WidgetServices::install(AppStore& store, std::unique_ptr<Net> net,
                                        const QDBusConnection& bus)
{
    delete instance().data();
    auto* services = new WidgetServices(store, std::move(net), bus); // owned by the store
    instance() = services;
    return *services;
}

WidgetServices* WidgetServices::current()
{
    return instance().data();
}

WidgetServices::WidgetServices(AppStore& store, std::unique_ptr<Net> net,
                               const QDBusConnection& bus)
    : QObject(&store), m_store(store), m_bus(bus), m_net(std::move(net))
{
}

WidgetServices::~WidgetServices()
{
    // Users of the gate go first.
    m_weather.reset();
    m_nowPlaying.reset();
    m_net.reset();
}

Net& WidgetServices::net()
{
    if (!m_net)
        m_net = std::make_unique<Net>(m_store);
    return *m_net;
}

WeatherService& WidgetServices::weather()
{
    if (!m_weather)
        m_weather = std::make_unique<WeatherService>(net());
    return *m_weather;
}

NowPlaying& WidgetServices::nowPlaying()
{
    if (!m_nowPlaying)
        m_nowPlaying = std::make_unique<NowPlaying>(m_store, m_bus);
    return *m_nowPlaying;
}
