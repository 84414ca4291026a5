// Screenshots of zones on a virtual desktop, for looking at, not a test: run by
// zone_screenshots.sh under scripts/with-desktop with a compositor and a wallpaper. The
// Desktop folder ($HOME/Desktop) is filled with sample files first.
//   zone_shots OUTPUT_FOLDER
#include "AppStore.h"
#include "DesktopWindowManager.h"
#include "PanelWindow.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "TestMode.h"
#include "Ticker.h"
#include "UserFolders.h"
#include "X11Desktop.h"
#include "ZoneFocusSearch.h"
#include "ZoneView.h"
#include "chrome/ChromeHooks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// Waits by running the event loop instead of sleeping, so this process's own windows go on
// painting and answering X events in the meantime. The 20 ms limit is per pass; a slow handler can
// still make the wait run over.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs a program to its end and tells whether it exited with 0. No Qt events are handled here
// until it has finished, so input it sends is acted on in the next settle(), not during the call.
bool run(const QString& program, const QStringList& args)
{
    // The program talks to the X server over its own connection, so requests still held in this
    // process have to go out first or it could act on an older state of the screen.
    X11Desktop::flush();
    return QProcess::execute(program, args) == 0;
}

// Creates the parent folders as needed and replaces a file that already exists, so a second run
// starts from the same contents. A file that can't be opened is skipped without a word.
void writeFile(const QString& path, const QByteArray& data = "sample")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// Paints a diagonal gradient with a translucent white disc on it, so that thumbnails can be told
// apart. The suffix of the path picks the image format, which is how the same code yields both
// .png and .jpg samples.
void picture(const QString& path, const QColor& a, const QColor& b)
{
    QImage image(320, 220, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 320, 220);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(image.rect(), g);
    p.setBrush(QColor(255, 255, 255, 150));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(220, 80), 40, 40);
    // The painter has to let go of the image before it is saved.
    p.end();
    image.save(path);
}

// A point of a zone's content in X coordinates (top-left origin).
QPoint onScreen(const WidgetModel& model, double dx, double dy)
{
    const CodableRect f = model.frame();
    // Frames count y upwards from the bottom, so the top edge is f.y + f.h and has to be flipped.
    // The list below has y = top - 330 and h = 300: its top edge is 30 pixels down, and dy = 85
    // gives a screen y of 115.
    return {int(f.x + dx), int(PanelWindow::flipHeight() - (f.y + f.h) + dy)};
}

// Finds the view by model id among all the widgets of the application, so it works only once the
// manager has created the views. It ends the program when there is none, hence callers use the
// result without a null check.
ZoneView* viewOf(const WidgetModel& model)
{
    for (QWidget* w : QApplication::allWidgets()) {
        auto* view = qobject_cast<ZoneView*>(w);
        if (view && view->model()->id() == model.id())
            return view;
    }
    std::fprintf(stderr, "zone_shots: no view for a zone\n");
    std::exit(1);
}

// The two separate arguments that xdotool's mousemove expects.
QStringList at(const QPoint& p)
{
    return {QString::number(p.x()), QString::number(p.y())};
}
} // namespace

// Sample files come first, then a store cut down to zones, then the window manager; after that the
// same series of pictures is taken for each chosen theme. Mouse and keyboard input comes from
// xdotool, while tabs, filters and rolling up are set directly on the models and views.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zone_shots OUTPUT_FOLDER\n");
        return 2;
    }
    TestMode::enable();
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // The wait lets the last change reach the screen before import grabs the whole root window,
    // wallpaper and all.
    auto shoot = [&](const QString& name) {
        settle(800);
        run(u"import"_qs, {"-window", "root", QDir(out).filePath(name + u".png"_qs)});
    };

    const QString desk = UserFolders::desktop();
    for (const char* name :
         {"Quarterly Report.pdf", "Invoice 2041.pdf", "Budget 2027.xlsx", "Meeting notes.docx",
          "Slides for Monday.pptx", "todo.txt", "backup.zip", "install.sh", "song.mp3",
          "A very long file name that needs two lines to show.txt"})
        writeFile(desk + u'/' + QString::fromUtf8(name));
    picture(desk + u"/Holiday.png"_qs, QColor("#ff7e5f"), QColor("#feb47b"));
    picture(desk + u"/Mountains.jpg"_qs, QColor("#355c7d"), QColor("#6c5b7b"));
    picture(desk + u"/Screenshot 2026-12-14 at 10.21.png"_qs, QColor("#11998e"), QColor("#38ef7d"));
    picture(desk + u"/Sketch.png"_qs, QColor("#8e2de2"), QColor("#4a00e0"));
    // The drag further down expects Projects on the second tile of Other Files, so adding or
    // renaming folders here can move its target.
    QDir().mkpath(desk + u"/Projects"_qs);
    QDir().mkpath(desk + u"/Archive 2025"_qs);

    // An empty folder makes the store build its first-run layout on each run. It is declared
    // before the store, so it is deleted after the store is gone.
    QTemporaryDir data;
    AppStore store(data.path());
    store.setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
    // Has to be set before the manager starts and asks for content. The store is captured by
    // reference and handed to the views by address, so it must outlive them.
    ChromeHooks::current().makeContent = [&store](const WidgetModelPtr& model, const QColor& accent,
                                                  QWidget* parent) -> QWidget* {
        if (model->kind() == WidgetKind::zone)
            return new ZoneView(model, &store, accent, parent);
        return nullptr;
    };
    store.load();
    // The first-run zones only, plus a list, a shelf and a tag zone beside them.
    for (const WidgetModelPtr& m : QList<WidgetModelPtr>(store.widgets())) {
        // The loop walks a copy of the list, because removeWidget() changes the store's own.
        if (m->kind() != WidgetKind::zone)
            store.removeWidget(m->id());
    }
    // Taken before add() appends anything, so its indexes keep meaning the first-run zones.
    QList<WidgetModelPtr> firstRun = store.widgets();
    // Appends a zone to a copy of the list and hands the whole list back to the store. The
    // returned model is the one the store was given, which lets later steps change it directly.
    auto add = [&](CodableRect frame, ConfigMap config) {
        WidgetItem item;
        item.kind = WidgetKind::zone;
        item.frame = frame;
        item.config = config;
        QList<WidgetModelPtr> widgets = store.widgets();
        auto model = std::make_shared<WidgetModel>(item);
        widgets << model;
        store.setWidgets(widgets);
        return model;
    };
    // Frames hang from the top edge: the shelf spans 30 to 180 pixels down, and the tag zone
    // starts at 360 - 150 = 210, leaving a gap of 30 between them.
    const double top = PanelWindow::flipHeight();
    auto list = add({420, top - 330, 320, 300}, {{"title", "Everything"},
                                                 {"mode", "everything"},
                                                 {"source", desk},
                                                 {"view", "list"},
                                                 {"accentHex", "#30D158"}});
    auto shelf = add({780, top - 180, 300, 150}, {{"title", "Shelf"}, {"mode", "shelf"}});
    auto tag = add({780, top - 360, 300, 150}, {{"title", "Tagged"}, {"mode", "tag"}});

    QtDisplayArrangement displays;
    SessionSignals session;
    Ticker ticker;
    // Declared after the four objects it is given, so it is destroyed before them.
    DesktopWindowManager manager(store, displays, session, ticker);
    manager.start();
    settle(1500);

    const QList<Theme> themes = builtInThemes();
    const QList<int> shown{0, 3}; // Glass (follows the system: light here) and Midnight (dark)
    // value() gives a null pointer past the end of the list, and these are dereferenced below, so
    // the first-run layout must hold at least three zones.
    WidgetModelPtr documents = firstRun.value(0);
    WidgetModelPtr images = firstRun.value(1);
    WidgetModelPtr other = firstRun.value(2);

    // Each pass puts back the tabs, filters and frame it changed, so that the next theme starts
    // from the same layout.
    for (const int index : shown) {
        const QString theme = themes.at(index).name.toLower();
        store.theme().setTheme(themes.at(index));
        shoot(u"zones-"_qs + theme);

        // Selection: a click, then a Ctrl+click on the next tile.
        run(u"xdotool"_qs, QStringList{"mousemove"} + at(onScreen(*documents, 47, 73)));
        run(u"xdotool"_qs, {"click", "1"});
        // Tiles are 78 pixels apart: 47 lies in the first one and 47 + 78 = 125 at the same spot
        // in the second.
        run(u"xdotool"_qs, QStringList{"mousemove"} + at(onScreen(*documents, 47 + 78, 73)));
        // Key down, click and key up go in one command, so Ctrl is not left held for the steps
        // that follow.
        run(u"xdotool"_qs, {"keydown", "ctrl", "click", "1", "keyup", "ctrl"});
        // 39 + 6 + 13 = 58 is the height of the row the drag grabs later; 27 more, 85, is one row
        // further down.
        run(u"xdotool"_qs, QStringList{"mousemove"} + at(onScreen(*list, 100, 39 + 6 + 13 + 27)));
        run(u"xdotool"_qs, {"click", "1"});
        shoot(u"selection-"_qs + theme);

        // Type tabs, and a tab chosen.
        list->setBool(u"typeTabs"_qs, true);
        other->setBool(u"typeTabs"_qs, true);
        shoot(u"tabs-"_qs + theme);

        // The filter, opened as Ctrl+F in the zone asks for it, and typed into.
        ZoneFocusSearch::shared().post(list->id());
        // The text is set on the field itself, so this step doesn't depend on which window has the
        // keyboard focus.
        viewOf(*list)->filterField()->setText(u"re"_qs);
        shoot(u"filter-"_qs + theme);
        viewOf(*list)->setSearching(false);
        ZoneFocusSearch::shared().post(other->id());
        // No sample name contains this, which gives the picture of an empty result.
        viewOf(*other)->filterField()->setText(u"zzz"_qs);
        shoot(u"filter-nomatch-"_qs + theme);
        viewOf(*other)->setSearching(false);
        list->setBool(u"typeTabs"_qs, false);
        other->setBool(u"typeTabs"_qs, false);

        // Rolled up.
        images->setBool(u"collapsed"_qs, true);
        // Setting y to maxY - 38 keeps the top edge in place while the zone shrinks. With y = 100
        // and h = 200 the top is 300, so the bar sits at 262; the reverse step computes 300 - 200
        // = 100 again. That step uses a fixed height of 200, not a remembered one.
        images->setFrame(images->frame().x, images->frame().maxY() - 38, images->frame().w, 38);
        shoot(u"rolledup-"_qs + theme);
        images->setBool(u"collapsed"_qs, false);
        images->setFrame(images->frame().x, images->frame().maxY() - 200, images->frame().w, 200);

        // A drag from the list over the Projects folder tile of Other Files, caught mid-way
        // by one detached xdotool (this program is busy running the drag meanwhile).
        const QPoint from = onScreen(*list, 100, 39 + 6 + 13);
        const QPoint over = onScreen(*other, 47 + 78, 73); // the Projects folder
        QStringList steps{"mousemove"};
        steps << at(from) << "mousedown"
              << "1"
              << "sleep"
              << "0.3";
        // The pointer travels in twelve small moves so that the drag gets a stream of motion
        // events, as from a hand. Multiplying before dividing makes the last step land exactly on
        // the target.
        for (int i = 1; i <= 12; ++i) {
            const QPoint p = from + (over - from) * i / 12;
            steps << "mousemove" << at(p) << "sleep"
                  << "0.05";
        }
        const QString dropShot = QDir(out).filePath(u"drop-"_qs + theme + u".png"_qs);
        // The pointer rests on the folder for 1.5 s before the picture is taken, about 2.4 s after
        // the start. exec takes the rest of the line as its command, so it has to come last.
        steps << "sleep"
              << "1.5"
              << "exec"
              << "import"
              << "-window"
              << "root" << dropShot;
        // Another xdotool lets go later, over the bare desktop, after Escape has cancelled.
        const QStringList release{"sleep", "4",     "key", "Escape",  "mousemove", "1500",
                                  "900",   "sleep", "0.3", "mouseup", "1"};
        // Detached programs don't go through run(), so the flush is done here by hand.
        X11Desktop::flush();
        QProcess::startDetached(u"xdotool"_qs, steps);
        QProcess::startDetached(u"xdotool"_qs, release);
        // The drag runs inside this wait. It has to last beyond the release, which comes a little
        // over 4 s after the start.
        settle(6000);
        // A click in the corner, away from the zones, before the next theme begins.
        run(u"xdotool"_qs, {"mousemove", "5", "5", "click", "1"});
        settle(500);
    }
    Q_UNUSED(shelf);
    Q_UNUSED(tag);
    return 0;
}
