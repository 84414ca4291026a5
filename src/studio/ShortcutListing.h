#pragma once

#include <QList>
#include <QString>

/// The desktop-wide shortcuts as the program holds them right now, for the texts that list them.
struct ShortcutListing final {
    /// How the shortcuts reach Tessaly.
    enum class Route {
        x11,          ///< grabbed on the X server of an X11 session: they work everywhere
        pending,      ///< the desktop's shortcut service has not answered yet
        service,      ///< registered with the desktop's shortcut service
        x11FocusOnly, ///< grabbed through XWayland: only while an X11 window has focus
    };
    struct Entry {
        QString command; ///< the command line verb doing the same: edit, hide, studio, tidy, keyboard
        QString keys;    ///< the keys as they stand, in the words of whoever holds them
        bool operator==(const Entry&) const = default;
    };

    Route route = Route::x11;
    QList<Entry> entries;
    /// How to name the program in a command line the user copies ("tessaly", or its path).
    QString program = QStringLiteral("tessaly");

    /// The keys of the shortcut doing what `command` does; empty when there is none.
    QString keysFor(const QString& command) const
    {
        for (const Entry& entry : entries) {
            if (entry.command == command)
                return entry.keys;
        }
        return QString();
    }
    bool operator==(const ShortcutListing&) const = default;
};
