#include "ColorScheme.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPalette>

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

bool paletteIsDark()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

/// Older portals wrap the value of Read in a second variant.
QVariant unwrapped(QVariant value)
{
    for (int depth = 0; depth < 3; ++depth) {
        if (value.canConvert<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        else if (value.canConvert<QDBusArgument>()) {
            QDBusVariant inner;
            value.value<QDBusArgument>() >> inner;
            value = inner.variant();
        } else
            break;
    }
    return value;
}
} // namespace

ColorScheme& ColorScheme::shared()
{
    static ColorScheme* scheme = new ColorScheme(QDBusConnection::sessionBus(), qApp);
    return *scheme;
}

ColorScheme::ColorScheme(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus), m_paletteIsDark(paletteIsDark()), m_prefersDark(m_paletteIsDark)
{
    if (!m_bus.isConnected())
        return;
    // The slot's argument types must be known before the bus can match a signal to it.
    qRegisterMetaType<QDBusVariant>();
    // Heard from any sender and checked in the slot against the peer that answered our Read:
    // the portal is trusted, another client of the bus is not.
    const bool hooked =
        m_bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                      this, SLOT(onSettingChanged(QString, QString, QDBusVariant, QDBusMessage)));
    if (!hooked)
        return; // no watch, no question: the palette decides
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath,
                                                       settingsInterface, QStringLiteral("Read"));
    read << appearance << colorSchemeKey;
    // Asked without waiting: a portal that is slow to start never holds up a window.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read, 3000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        m_portalPeer = reply.service();
        bool ok = false;
        const uint value = unwrapped(reply.arguments().first()).toUInt(&ok);
        if (ok)
            setPortalValue(value);
    });
}

bool ColorScheme::isDark(uint portalValue, bool paletteIsDarkNow)
{
    switch (portalValue) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return paletteIsDarkNow;
    }
}

void ColorScheme::setPortalValue(uint value)
{
    m_fromPortal = true;
    setPrefersDark(isDark(value, m_paletteIsDark));
}

void ColorScheme::onSettingChanged(const QString& nameSpace, const QString& key,
                                   const QDBusVariant& value, const QDBusMessage& message)
{
    if (nameSpace != appearance || key != colorSchemeKey || m_portalPeer.isEmpty() ||
        message.service() != m_portalPeer)
        return;
    bool ok = false;
    const uint scheme = unwrapped(value.variant()).toUInt(&ok);
    if (ok)
        setPortalValue(scheme);
}

void ColorScheme::setPrefersDark(bool dark)
{
    if (dark == m_prefersDark)
        return;
    m_prefersDark = dark;
    Q_EMIT prefersDarkChanged(dark);
}
