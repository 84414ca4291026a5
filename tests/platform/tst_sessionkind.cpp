// Telling a Wayland session and its compositor from the environment Tessaly starts in.
#include "SessionKind.h"

#include <QTest>

using Compositor = SessionKind::Compositor;

// Each row describes an environment as NAME=value strings, and detect() builds it from them, so
// the result does not depend on the session the tests run in.
class TestSessionKind final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detect_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<int>("compositor");
        // The compositor travels through the table as an int, matching its column, and is compared
        // as an int in detect().
        const auto row = [](const char* name, QStringList vars, bool wayland, Compositor c) {
            QTest::newRow(name) << vars << wayland << int(c);
        };
        row("plain X11", {"DISPLAY=:0", "XDG_SESSION_TYPE=x11", "XDG_CURRENT_DESKTOP=XFCE"}, false,
            Compositor::Unknown);
        row("GNOME on Wayland",
            {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0",
             "XDG_CURRENT_DESKTOP=ubuntu:GNOME"},
            true, Compositor::Gnome);
        // The compositor is taken from the desktop name even when the session is not Wayland, so
        // the two results are independent.
        row("GNOME on X11", {"XDG_SESSION_TYPE=x11", "XDG_CURRENT_DESKTOP=GNOME"}, false,
            Compositor::Gnome);
        row("Plasma", {"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=KDE"}, true,
            Compositor::Kde);
        // Started from a terminal without a login manager: no session type, only the socket.
        row("sway by hand", {"WAYLAND_DISPLAY=wayland-1", "SWAYSOCK=/run/user/1000/sway-ipc.sock"},
            true, Compositor::Sway);
        // The sway socket outranks the desktop name, which here would give Gnome.
        row("sway under a stale desktop name",
            {"WAYLAND_DISPLAY=wayland-1", "SWAYSOCK=/tmp/s.sock", "XDG_CURRENT_DESKTOP=GNOME"},
            true, Compositor::Sway);
        row("Hyprland", {"WAYLAND_DISPLAY=wayland-1", "HYPRLAND_INSTANCE_SIGNATURE=abc"}, true,
            Compositor::Hyprland);
        row("weston", {"WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=weston"}, true,
            Compositor::Weston);
        // The desktop variable is a list separated by colons. The known name comes first here and
        // last in "ubuntu:GNOME", so its place must not matter.
        row("labwc", {"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=labwc:wlroots"}, true,
            Compositor::Labwc);
        // An X11 session whose environment still carries a Wayland socket (a nested compositor).
        row("x11 with a nested socket", {"XDG_SESSION_TYPE=x11", "WAYLAND_DISPLAY=wayland-9"},
            false, Compositor::Unknown);
        row("nothing", {}, false, Compositor::Unknown);
    }

    void detect()
    {
        QFETCH(QStringList, variables);
        QFETCH(bool, wayland);
        QFETCH(int, compositor);
        // Starts out empty and inherits nothing from the test process.
        QProcessEnvironment environment;
        // The name is what stands before the first "=", and the value is all that follows it, so a
        // value could hold further "=" signs.
        for (const QString& pair : variables)
            environment.insert(pair.section(QLatin1Char('='), 0, 0),
                               pair.section(QLatin1Char('='), 1));
        const SessionKind kind = SessionKind::detect(environment);
        QCOMPARE(kind.wayland, wayland);
        QCOMPARE(int(kind.compositor), compositor);
    }
};

QTEST_GUILESS_MAIN(TestSessionKind)
#include "tst_sessionkind.moc"
