#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Which of the toolkit's platforms Tessaly's own windows use. Panels need X11 (positions, the
/// below layer, every workspace, the click watch), so a Wayland session runs them through
/// XWayland even when the user's QT_QPA_PLATFORM asks for wayland; programs Tessaly starts
/// get the user's value back.
namespace QtPlatformChoice {

struct Choice final {
    /// The value QT_QPA_PLATFORM holds while the application is made.
    QByteArray platform;
    /// The user asked for wayland and gets X11 instead: worth one line on standard error.
    bool overridesWayland = false;
    bool operator==(const Choice&) const = default;
};

/// The choice for the user's QT_QPA_PLATFORM (nullopt when unset). Qt takes the first of a
/// ';'-separated list that loads; a list that starts with wayland is overridden, any other
/// platform (offscreen, a display named for xcb) is obeyed.
Choice choose(const std::optional<QByteArray>& userValue);

/// The line said once on standard error when a wayland value is overridden.
QString overrideNotice(const QByteArray& userValue);

} // namespace QtPlatformChoice
