// Screenshots of the note, to-do, label, links, launcher, calculator and ambient sound widgets
// on a virtual desktop, for looking at, not a test: run by text_screenshots.sh under
// scripts/with-desktop with a compositor and a wallpaper. Each theme twice: every kind at its
// catalogue size, then at its minimum size.
//   text_shots OUTPUT_FOLDER
#include "AppStore.h"
#include "Catalogue.h"
#include "DesktopWindowManager.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "TestMode.h"
#include "Ticker.h"
#include "WidgetContentFactory.h"
#include "WidgetPanel.h"
#include "X11Desktop.h"
#include "calculator/CalculatorWidget.h"
#include "chrome/ChromeHooks.h"
#include "noise/NoisePlayer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// Sets up a working widget desktop inside one process and saves the whole screen as PNG files
// through ImageMagick's import. The main function starts the window manager on an emptied store,
// adds a fixed scene of widgets, types into the calculator, and then takes two pictures for each
// wanted theme. No application event loop is ever started, so this helper is what lets panels
// appear and repaint; a change has to be followed by it before a picture can show it.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // processEvents returns as soon as nothing is pending, so the loop keeps asking until the time
    // is up. The 20 ms limit keeps a steady stream of events from holding it much longer than
    // asked.
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// One entry of the scene. The config is laid over the preset's own keys, and no size is kept
// because place() picks it anew for each picture.
struct Shown {
    QString preset;
    ConfigMap config;
    QPointF at; // top-left on screen, y down
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Checked after QApplication is built, because that removes the options Qt itself understands
    // from argc and argv; what is left at index 1 is the folder.
    if (argc < 2) {
        std::fprintf(stderr, "usage: text_shots OUTPUT_FOLDER\n");
        return 2;
    }
    TestMode::enable();
    // Installed before the manager starts and before any widget is added, since panels get their
    // content through this hook.
    ChromeHooks::current().makeContent = &makeWidgetContent;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    auto shoot = [&](const QString& name) {
        settle(800);
        X11Desktop::flush();
        // execute() blocks until import has exited, so the picture is finished before the caller
        // changes the theme or the sizes.
        QProcess::execute(QStringLiteral("import"),
                          {"-window", "root", QDir(out).filePath(name + QStringLiteral(".png"))});
    };

    QTemporaryDir data;
    AppStore store(data.path());
    store.setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
    store.load();
    // Clears whatever load() brought in, so the pictures hold just the scene below.
    store.setWidgets({});
    QtDisplayArrangement displays;
    SessionSignals session;
    Ticker ticker;
    DesktopWindowManager manager(store, displays, session, ticker);
    manager.start();

    const QStringList apps{QStringLiteral("/usr/share/applications/debian-xterm.desktop"),
                           QStringLiteral("/usr/share/applications/vim.desktop"),
                           QStringLiteral("/usr/share/applications/fish.desktop"),
                           QStringLiteral("/usr/share/applications/display-im6.q16.desktop"),
                           QStringLiteral("/usr/share/applications/gone.desktop")};
    // Positions are pixels from the top left. The last three entries repeat earlier kinds without
    // content of their own, two of them with empty lists, so the empty looks appear in the same
    // picture as the filled ones.
    const QList<Shown> shown{
        {"notes",
         {{"title", "Groceries"},
          {"text", "Milk, eggs, bread\nCoffee beans (the dark roast)\nCall Sam about Saturday"}},
         {40, 60}},
        {"todo",
         {{"items", QStringList{"1|Book flights", "0|Renew passport", "0|Pack the charger",
                                "1|Water the plants", "0|A task with a rather long description "
                                                      "that will not fit on one line"}}},
         {320, 60}},
        {"calculator", {}, {620, 60}},
        {"links",
         {{"title", "Quick Links"},
          {"links", QStringList{"GitHub|https://github.com", "Mail|mailto:",
                                "docs|https://doc.qt.io", "Calendar|https://calendar.example"}}},
         {900, 60}},
        {"label", {{"text", "Focus."}}, {40, 420}},
        {"launcher", {{"apps", apps}, {"labels", true}}, {380, 420}},
        {"noise", {}, {720, 420}},
        {"notes", {}, {1220, 60}},
        {"todo", {{"items", QStringList{}}}, {1220, 320}},
        {"launcher", {{"apps", QStringList{}}}, {1220, 620}},
    };
    QList<WidgetModelPtr> models;
    for (const Shown& s : shown) {
        auto preset = Catalogue::preset(s.preset);
        if (!preset)
            continue;
        // In the preset, so a note reads its text when its view first shows.
        for (auto it = s.config.begin(); it != s.config.end(); ++it)
            preset->config.insert(it.key(), it.value());
        models.append(store.addWidget(*preset));
    }
    // Frames count y upwards and name the bottom edge, while the scene counts downwards from the
    // top. With a flip height of 1080, a widget 200 high at y 60 gets its bottom edge at 1080 - 60
    // - 200 = 820.
    const double flip = PanelWindow::flipHeight();
    auto place = [&](bool minimum) {
        for (int i = 0; i < models.size(); ++i) {
            const WidgetModelPtr& m = models.at(i);
            // Read from the catalogue each time and not from the model, so place(false) restores
            // the size after place(true) has shrunk the widget for the theme before.
            QSizeF size = Catalogue::preset(shown.at(i).preset)->size;
            if (minimum) {
                const MinimumSize least = minimumSize(m->kind());
                size = QSizeF(least.width, least.height);
            }
            m->setFrame(shown.at(i).at.x(), flip - shown.at(i).at.y() - size.height(),
                        size.width(), size.height());
        }
    };

    // A few keys on the calculator, so the display and a pending operator show.
    settle(800);
    for (const WidgetModelPtr& m : models) {
        if (m->kind() != WidgetKind::calculator)
            continue;
        if (auto* calc = manager.panel(m->id())->findChild<CalculatorWidget*>()) {
            // Enters 128.5 and then the multiplication sign, with no second number. That sign
            // takes two bytes in UTF-8, which is why the keys are strings and not single chars.
            for (const char* key : {"1", "2", "8", ".", "5", "\u00D7"})
                calc->press(QString::fromUtf8(key));
        }
    }

    const QList<Theme> themes = builtInThemes();
    // Names must match exactly, with their capitals and without spaces around the commas. The
    // default applies only when the variable is unset; set but empty, it matches no theme.
    // Pictures come in the order of builtInThemes(), not of the variable.
    const QStringList wanted = qEnvironmentVariable("SHOTS_THEMES", "Paper,Midnight,Sunset")
                                   .split(QLatin1Char(','));
    for (const Theme& theme : themes) {
        if (!wanted.contains(theme.name))
            continue;
        store.theme().setTheme(theme);
        place(false);
        shoot(QStringLiteral("text-") + theme.name.toLower() + QStringLiteral("-default"));
        place(true);
        // At the minimum size, the sound widget after a try without an output device.
        if (!NoisePlayer::shared().noOutput())
            NoisePlayer::shared().toggle();
        // The wait inside shoot() also gives the sound widget time to show the outcome of the
        // toggle. For the next theme toggle() is called again only if noOutput() is still false.
        shoot(QStringLiteral("text-") + theme.name.toLower() + QStringLiteral("-minimum"));
    }
    return 0;
}
