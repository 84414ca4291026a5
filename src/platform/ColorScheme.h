#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

/// Whether the desktop prefers dark windows: the freedesktop appearance setting
/// ("org.freedesktop.appearance" "color-scheme", 1 = prefer dark) read from the desktop portal
/// and followed as it changes; where no portal answers, the application palette's window
/// colour decides (a dark GTK or Qt theme).
class ColorScheme final : public QObject {
    Q_OBJECT
public:
    /// The process's one follower, asking the session bus on first use (main thread).
    static ColorScheme& shared();
    /// A follower of the portal on `bus` (tests hand in their own).
    explicit ColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);

    bool prefersDark() const { return m_prefersDark; }
    /// Whether a portal has answered: from then on its value counts, not the palette's.
    bool fromPortal() const { return m_fromPortal; }
    /// The portal's value for "color-scheme": 0 no preference, 1 dark, 2 light.
    void setPortalValue(uint value);

    /// What "color-scheme" values mean with `paletteIsDark` as the fallback for "no preference".
    static bool isDark(uint portalValue, bool paletteIsDark);

Q_SIGNALS:
    void prefersDarkChanged(bool dark);

private Q_SLOTS:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value,
                          const QDBusMessage& message);

private:
    void setPrefersDark(bool dark);

    QDBusConnection m_bus;
    /// The unique bus name of the portal that answered; only its signals count.
    QString m_portalPeer;
    /// The platform's palette as it was before the program set its own from this preference.
    bool m_paletteIsDark = false;
    bool m_prefersDark = false;
    bool m_fromPortal = false;
};
