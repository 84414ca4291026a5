// Main-thread cost of a zone's grid and list over 2,000 real files: the first paint (setting
// the files, laying out, building the visible tiles' icons and asking for their thumbnails)
// and one scrolled frame. Offscreen, so only the view's own work is timed, not the X server's.
#include "IconCache.h"
#include "ThumbnailLoader.h"
#include "ZoneFileView.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {
// Times a ZoneFileView taking in a large set of files and drawing them into an image. main() first
// creates the files through folder(), then times one cold paint, and only then runs the
// benchmarks, which therefore start with whatever that paint left cached. All views share the one
// loader(), and paintOnce() does the drawing for each of the measurements. The benchmark argument
// is 0 for the grid and 1 for the list.
constexpr int fileCount = 2000;

// The files exist on disk as long as this object does, because the temporary directory is removed
// with it. One in eight, 250 in all, is a real image; the others hold a single byte.
struct Folder {
    QTemporaryDir dir;
    QList<FileEntry> entries;
    Folder()
    {
        QImage image(256, 192, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const char* extensions[] = {"txt", "pdf", "docx", "zip", "mp3", "odt", "sh", "png"};
        for (int i = 0; i < fileCount; ++i) {
            // The name already ends in a dot, so the extension is appended without one: i = 7
            // gives "Document number 0007 with a longer name.png".
            const QString name = QString::asprintf("Document number %04d with a longer name.", i) +
                                 QString::fromLatin1(extensions[i % 8]);
            const QString path = dir.filePath(name);
            if (name.endsWith(u".png"_qs)) {
                image.save(path);
            } else {
                QFile f(path);
                f.open(QIODevice::WriteOnly);
                f.write("x");
            }
            // The file object above is closed at the end of its block, so the size read here is
            // that of the written file.
            const QFileInfo info(path);
            FileEntry e;
            e.url = QUrl::fromLocalFile(path);
            e.name = name;
            e.modified = info.lastModified().toUTC();
            e.size = info.size();
            entries << e;
        }
    }
};

// Built on the first call and kept until the program exits, so the files are written once for all
// measurements.
Folder& folder()
{
    static Folder f;
    return f;
}

ThumbnailLoader& loader()
{
    // No connection is registered under this name, so it is a disconnected one and no thumbnail
    // service on the desktop is reached.
    static ThumbnailLoader l(QDBusConnection(u"no-bus"_qs));
    return l;
}

// Renders straight into the image instead of waiting for a paint event, so the drawing is finished
// when this returns.
void paintOnce(ZoneFileView& view, QImage& target)
{
    QPainter painter(&target);
    view.viewport()->render(&painter);
}

void BM_FirstPaint(benchmark::State& state)
{
    const bool list = state.range(0) == 1;
    QImage target(340, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new view for each pass keeps every paint a first one; making and destroying it is part
        // of the measured time.
        ZoneFileView view(loader());
        ZoneFileView::Look look;
        look.list = list;
        look.accent = QColor(10, 132, 255);
        view.setLook(look);
        view.resize(340, 400);
        view.show();
        view.setFiles(folder().entries);
        paintOnce(view, target);
        benchmark::DoNotOptimize(view.builtPaths().size());
        state.counters["built"] = double(view.builtPaths().size());
    }
}
BENCHMARK(BM_FirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScrollFrame(benchmark::State& state)
{
    const bool list = state.range(0) == 1;
    ZoneFileView view(loader());
    ZoneFileView::Look look;
    look.list = list;
    look.accent = QColor(10, 132, 255);
    view.setLook(look);
    view.resize(340, 400);
    view.show();
    view.setFiles(folder().entries);
    QImage target(340, 400, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        // One frame of a smooth scroll: 20 points further, then the repaint.
        position = (position + 20) % std::max(1, bar->maximum());
        // The position wraps before the end: with a maximum of 1000 it goes from 980 back to 0.
        // The lower limit of 1 avoids a division by zero when there is nothing to scroll.
        bar->setValue(position);
        paintOnce(view, target);
    }
    state.counters["built"] = double(view.builtPaths().size());
}
BENCHMARK(BM_ScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is made, which is when Qt chooses its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Creates the files now, so that writing them is not part of the cold paint's time.
    folder();
    // The very first paint, with nothing cached yet (icon theme lookups included).
    {
        QImage target(340, 400, QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer timer;
        timer.start();
        ZoneFileView view(loader());
        view.resize(340, 400);
        view.show();
        view.setFiles(folder().entries);
        paintOnce(view, target);
        std::printf("cold first paint of %d files (grid): %.2f ms, %lld tiles built\n", fileCount,
                    timer.nsecsElapsed() / 1e6, qlonglong(view.builtPaths().size()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
