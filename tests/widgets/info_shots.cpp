// Screenshots of the system, weather, now playing and photo widgets on a virtual desktop with
// real data, for looking at, not a test: run by info_screenshots.sh under scripts/with-desktop.
// Weather comes from the local HTTPS server through the test build's gate, the track from a
// fake player on the private session bus, pictures from a generated folder, the system
// figures from this machine (the graphics figures from a fixture tree: Xvfb has no GPU).
//   info_shots OUTPUT_FOLDER
#include "AppStore.h"
#include "Catalogue.h"
#include "DesktopWindowManager.h"
#include "FakeMprisPlayer.h"
#include "GpuView.h"
#include "Net.h"
#include "NetTestAccess.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "SystemMonitor.h"
#include "TestHttpsServer.h"
#include "TestMode.h"
#include "Ticker.h"
#include "WidgetContentFactory.h"
#include "WidgetPanel.h"
#include "WidgetServices.h"
#include "X11Desktop.h"
#include "chrome/ChromeHooks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Runs the event loop for the given time instead of sleeping, so timers, replies and repaints go
// on while main() waits. processEvents() returns as soon as nothing is pending, so the loop spins
// until the time is up; one slow handler can make it overrun.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Creates the parent folders and replaces any earlier content. The file closes on return, so a
// reader called right afterwards, such as gpuMonitor.sample(), finds the whole text on disk.
bool write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Paints a sky, a sun and hills. Positions are fractions of the size, so any shape gets the same
// scene: at 1600 × 1000 the sun is centred at (1120, 300) with radius 120.
QImage picture(const QColor& a, const QColor& b, const QColor& sun, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, a);
    sky.setColorAt(1, b);
    // A new QImage holds uninitialised pixels; this fill covers them all before anything else is
    // drawn.
    p.fillRect(image.rect(), sky);
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(size.width() * 0.7, size.height() * 0.3), size.height() * 0.12,
                  size.height() * 0.12);
    p.setBrush(QColor(30, 40, 60));
    // Starts and ends in the bottom corners, so closing the polygon runs along the lower edge. At
    // height 1000 the peaks are at y 550 and 500, the valley at 800.
    QPolygonF hills{{0.0, double(size.height())},
                    {size.width() * 0.3, size.height() * 0.55},
                    {size.width() * 0.55, size.height() * 0.8},
                    {size.width() * 0.8, size.height() * 0.5},
                    {double(size.width()), double(size.height())}};
    p.drawPolygon(hills);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: info_shots OUTPUT_FOLDER\n");
        return 2;
    }
    TestMode::enable();
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // Holds the pictures, the cover and the graphics fixture, and is deleted with its content on
    // destruction. Declared ahead of the objects that read from it, it outlives them.
    QTemporaryDir work;

    // Pictures, and the album cover the player reports.
    const QString pictures = work.filePath(QStringLiteral("Pictures"));
    QDir().mkpath(pictures);
    picture(QColor(255, 179, 71), QColor(179, 57, 57), QColor(255, 255, 230), {1600, 1000})
        .save(pictures + QStringLiteral("/a dusk.jpg"));
    picture(QColor(80, 160, 230), QColor(200, 230, 255), QColor(255, 230, 120), {1200, 1600})
        .save(pictures + QStringLiteral("/b noon.png"));
    const QString cover = work.filePath(QStringLiteral("cover.png"));
    picture(QColor(120, 60, 200), QColor(240, 90, 140), QColor(255, 240, 200), {500, 500})
        .save(cover);

    // Graphics figures: one busy device with memory in use.
    const QString gpuRoot = work.filePath(QStringLiteral("gpu"));
    write(gpuRoot + QStringLiteral("/proc/stat"), "cpu 1 1 1 1\n");
    SystemMonitor gpuMonitor(SystemSources(gpuRoot, gpuRoot));

    // Has to be running before Net is built, because its port and certificates go into the
    // endpoints.
    TestHttpsServer server;
    if (!server.start()) {
        std::fprintf(stderr, "info_shots: the local HTTPS server did not start\n");
        return 1;
    }
    QTemporaryDir data;
    AppStore store(data.path());
    store.setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
    store.load();
    WidgetServices::install(
        store,
        std::make_unique<Net>(store, NetTestAccess::endpoints(
                                         QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                         QStringLiteral("prices.invalid"), server.port(),
                                         server.certificates())),
        QDBusConnection::sessionBus());
    FakePlayer player(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("spotify"));
    player.properties = track(QStringLiteral("Playing"), QStringLiteral("Northern Lights"),
                              {QStringLiteral("Aurora Fields")}, QStringLiteral("Polar"),
                              QUrl::fromLocalFile(cover).toString());

    // Set before the manager starts, so panels get their content through it. gpuMonitor is
    // captured by reference and must outlive every call. The cast gives both returns one type,
    // which a lambda without a declared return type requires.
    ChromeHooks::current().makeContent = [&gpuMonitor](const WidgetModelPtr& model,
                                                       const QColor& accent, QWidget* parent) {
        if (model->kind() == WidgetKind::gpu)
            return static_cast<QWidget*>(new GpuView(model, gpuMonitor, accent, parent));
        return makeWidgetContent(model, accent, parent);
    };

    QtDisplayArrangement displays;
    SessionSignals session;
    Ticker ticker;
    DesktopWindowManager manager(store, displays, session, ticker);
    manager.start();
    settle(500);
    // Clears the desktop of whatever widgets exist after the start. The loop walks a copy of the
    // list, since removeWidget() changes the store's own.
    for (const WidgetModelPtr& m : QList<WidgetModelPtr>(store.widgets()))
        store.removeWidget(m->id());

    // Store coordinates grow upwards, while add() takes y downwards from this line. With a flip
    // height of 1080, top is 1020, and a widget at y 200 with height 170 gets its lower edge at
    // 1020 - 200 - 170 = 650.
    const double top = PanelWindow::flipHeight() - 60;
    auto add = [&](const char* preset, double x, double y, double w, double h,
                   const ConfigMap& extra = {}) {
        const auto p = Catalogue::preset(QString::fromLatin1(preset));
        const WidgetModelPtr m = store.addWidget(*p, QPointF(x, top - y - h));
        // Starts from the preset's settings and lays the extra ones over them: a key present in
        // both takes the extra value, the others stay.
        ConfigMap config = m->config();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            config.insert(it.key(), it.value());
        m->setConfig(config);
        m->setFrame(x, top - y - h, w, h);
        return m;
    };
    // Rows start at 0, 200 and 420, clear of the tallest widget above. The first row reaches x
    // 1440, so a narrower desktop would cut it off.
    add("stats.rings", 40, 0, 320, 140);
    add("stats.rings", 380, 0, 300, 170, {{"style", ConfigValue(QStringLiteral("bars"))}});
    add("stats.rings", 700, 0, 260, 90, {{"style", ConfigValue(QStringLiteral("network"))}});
    add("network", 980, 0, 240, 140);
    add("gpu", 1240, 0, 200, 140);
    add("weather", 40, 200, 300, 170,
        {{"city", ConfigValue(QStringLiteral("Paris"))}, {"fahrenheit", ConfigValue(false)}});
    add("weather", 360, 200, 130, 130,
        {{"city", ConfigValue(QStringLiteral("Paris"))}, {"fahrenheit", ConfigValue(false)}});
    add("weather", 510, 200, 260, 130, {{"city", ConfigValue(QStringLiteral("Nowhere"))}});
    add("nowplaying", 790, 200, 320, 120);
    add("photo", 40, 420, 280, 200,
        {{"folder", ConfigValue(pictures)}, {"shuffle", ConfigValue(false)}});
    add("photo", 340, 420, 280, 200,
        {{"folder", ConfigValue(pictures)},
         {"shuffle", ConfigValue(false)},
         {"fit", ConfigValue(true)}});
    add("photo", 640, 420, 200, 200, {{"folder", ConfigValue(QString())}});

    // Some graphics history.
    for (int i = 0; i < 12; ++i) {
        // The load jumps about but stays within 20 to 79: 20, 57, 34, 71 for the first four
        // passes.
        write(gpuRoot + QStringLiteral("/sys/class/drm/card0/device/gpu_busy_percent"),
              QByteArray::number(20 + (i * 37) % 60) + "\n");
        // Grows from 1200 MiB by 50,000,000 bytes a pass. The second product is computed as int,
        // which holds up to i = 42.
        write(gpuRoot + QStringLiteral("/sys/class/drm/card0/device/mem_info_vram_used"),
              QByteArray::number(qint64(1200) * 1024 * 1024 + i * 50000000) + "\n");
        // Both files are rewritten before each sample, so every pass adds a different reading
        // without waiting.
        gpuMonitor.sample();
    }
    // Let the machine's monitor gather a few samples, the weather and the artwork arrive.
    settle(9000);

    const QList<Theme> themes = builtInThemes();
    // Indices into the built-in themes, in shooting order; at() needs at least eight entries.
    for (const int index : {1, 4, 0, 7}) {
        store.theme().setTheme(themes.at(index));
        settle(1500);
        // The screenshot is taken by another process, so drawing requests still queued in this one
        // must reach the X server first.
        X11Desktop::flush();
        // Captures the whole root window and blocks until the tool exits, so the theme cannot
        // change during the shot.
        QProcess::execute(
            QStringLiteral("import"),
            {"-window", "root",
             QDir(out).filePath(QStringLiteral("info-") + themes.at(index).name.toLower() +
                                QStringLiteral(".png"))});
    }
    return 0;
}
