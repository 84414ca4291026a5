/*
 * Turns Qt's screen list into a ScreenArrangement and signals when it may have changed. The
 * constructor subscribes to application-wide screen changes and, through watch(), to each screen's
 * geometry. The signal carries no data: arrangement() rereads Qt on each call, so nothing is
 * cached here.
 */
#include "QtDisplayArrangement.h"

#include "DisplayIdentity.h"
#include "ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

QtDisplayArrangement::QtDisplayArrangement(QObject* parent) : DisplayArrangement(parent)
{
    // Without a QGuiApplication there are no screens to watch, and connect() would get a null
    // sender.
    if (!qGuiApp)
        return;
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        Q_EMIT screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { Q_EMIT screensChanged(); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
            [this] { Q_EMIT screensChanged(); });
}

void QtDisplayArrangement::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { Q_EMIT screensChanged(); });
    connect(screen, &QScreen::availableGeometryChanged, this,
            [this] { Q_EMIT screensChanged(); });
}

ScreenArrangement QtDisplayArrangement::arrangement() const
{
    ScreenArrangement out;
    const auto height = ScreenCoordinates::firstScreenHeight();
    if (!height)
        return out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        // The index is the size before the append: if the primary is second, one entry is already
        // in, so main becomes 1.
        if (screen == primary)
            out.main = int(out.screens.size());
        out.screens.append({DisplayIdentity::displayKey(screen->manufacturer(), screen->model(),
                                                        screen->serialNumber()),
                            ScreenCoordinates::fromQt(screen->geometry(), *height),
                            ScreenCoordinates::fromQt(screen->availableGeometry(), *height)});
    }
    return out;
}
