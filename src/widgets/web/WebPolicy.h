#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QUrl>

/// The web widget's rules, shared by the widget and the engine plugin (which links none of
/// the program's libraries, hence inline): what may load, where navigation may go, what a
/// request for a new window does, and the style sheet's script.
namespace WebPolicy {

enum class Navigation { allow, handToSystem, cancel };

inline QString schemeOf(const QUrl& url)
{
    return url.scheme().toLower();
}

/// Only http and https addresses are loaded; anything else leaves the page empty.
inline bool isLoadable(const QUrl& url)
{
    const QString scheme = schemeOf(url);
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

/// Pages may go to http, https, about, data and blob addresses; a click on a mailto or tel
/// link goes to the user's mail or phone program; everything else is cancelled silently.
inline Navigation navigation(const QUrl& target, bool linkClicked)
{
    const QString scheme = schemeOf(target);
    for (const char* allowed : {"http", "https", "about", "data", "blob"}) {
        if (scheme == QLatin1String(allowed))
            return Navigation::allow;
    }
    if (linkClicked && (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel")))
        return Navigation::handToSystem;
    return Navigation::cancel;
}

/// A page asking for a new window gets none; http, https, mailto and tel addresses go to the
/// user's browser or mail program instead.
inline bool handsNewWindowToSystem(const QUrl& target)
{
    const QString scheme = schemeOf(target);
    for (const char* handed : {"http", "https", "mailto", "tel"}) {
        if (scheme == QLatin1String(handed))
            return true;
    }
    return false;
}

/// `text` as a JSON string literal, quotes included: a one-element JSON array without its
/// brackets.
inline QString jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

/// The script that adds the user's style sheet at the end of the document.
inline QString styleScript(const QString& css)
{
    return QStringLiteral("var s=document.createElement('style');s.textContent=") +
           jsonString(css) + QStringLiteral(";document.documentElement.appendChild(s);");
}

inline QString mobileUserAgent()
{
    return QStringLiteral("Mozilla/5.0 (iPhone; CPU iPhone OS 18_0 like Mac OS X) "
                          "AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Mobile/15E148 "
                          "Safari/604.1");
}

/// The page is made anew when this text changes; zoom, refresh and visibility are applied to
/// the page there is.
inline QString identity(const QString& url, bool mobile, const QString& css)
{
    return url + QLatin1Char('|') + (mobile ? QLatin1String("true") : QLatin1String("false")) +
           QLatin1Char('|') + css;
}

/// Whether a page last loaded at `lastLoad` is due for its refresh at `now`.
inline bool refreshDue(double refreshMinutes, qint64 secondsSinceLoad)
{
    return refreshMinutes > 0 && double(secondsSinceLoad) > refreshMinutes * 60;
}

} // namespace WebPolicy
