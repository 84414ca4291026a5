#pragma once

#include "Result.h"

#include <QString>

/// Opening Tessaly at login: an XDG autostart entry, `autostart/tessaly.desktop` in the user's
/// configuration folder, that runs this program. It counts as on when the file exists and does
/// not say `Hidden=true` (how desktops switch an entry off).
class LoginItem final {
public:
    /// `configHome` is $XDG_CONFIG_HOME (or ~/.config); `program` the absolute path to run.
    LoginItem(QString configHome, QString program);

    QString path() const;
    bool isEnabled() const;
    /// Writes or removes the entry; the reason in words when that fails.
    Result<void> setEnabled(bool on);

    /// The program as an Exec= value: quoted and escaped as desktop entries require.
    static QString execValue(const QString& program);

private:
    QString m_configHome;
    QString m_program;
};
