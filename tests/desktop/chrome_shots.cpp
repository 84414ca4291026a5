// Screenshots of the widget chrome on a virtual desktop, for looking at, not a test:
// run by chrome_screenshots.sh under scripts/with-desktop with a compositor and a wallpaper.
//   chrome_shots OUTPUT_FOLDER [PICTURE]
#include "AppStore.h"
#include "Catalogue.h"
#include "DesktopWindowManager.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "TestMode.h"
#include "Ticker.h"
#include "WidgetPanel.h"
#include "X11Desktop.h"
#include "chrome/ChromeHooks.h"
#include "chrome/HostAppearance.h"
#include "chrome/WidgetTitle.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {
/// Stands in for a widget's content: its title row, a large line and a small one, drawn with
/// what the host hands down (palette, accent, font design), so the shots show the chrome's
/// effect on real text rather than the plain placeholder.
class SampleContent final : public QWidget {
public:
    SampleContent(const WidgetModelPtr& model, QWidget* parent) : QWidget(parent), m_model(model)
    {
        auto* layout = new QVBoxLayout(this);
        // Kinds that fill the widget keep their own margins.
        const int inset = HostAppearance::paddingFor(model->kind(), Theme{}) == 0 ? 14 : 0;
        // The margins go on the widget, and the layout's own are cleared so the two do not add up.
        // paintEvent() reads the same margins through contentsRect(), which keeps the painted text
        // in line with the title row.
        setContentsMargins(inset, inset, inset, inset);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new WidgetTitle(model->title(), Catalogue::kindSymbol(model->kind()), this));
        // The stretch holds the title row at the top; the area under it has no child widgets and
        // is left to paintEvent().
        layout->addStretch();
    }

protected:
    // Font and palette are read afresh on each paint and nothing is cached, so a changed theme
    // shows at the next repaint.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont big = font();
        // A third of the height, held between 14 and 40 pixels: a height of 90 gives 30, 150 gives
        // 40 and 30 gives 14.
        big.setPixelSize(std::clamp(height() / 3, 14, 40));
        big.setWeight(QFont::DemiBold);
        painter.setFont(big);
        painter.setPen(palette().color(QPalette::WindowText));
        // The top 18 pixels are kept out of the text area for the title row, which moves the
        // centred line down by 9.
        const QRectF area = QRectF(contentsRect()).adjusted(0, 18, 0, 0);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("10:09"));
        QFont small = font();
        small.setPixelSize(12);
        painter.setFont(small);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignBottom,
                         QStringLiteral("Tuesday, 15 December"));
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawEllipse(QRectF(area.right() - 12, area.center().y() - 6, 12, 12));
    }

private:
    WidgetModelPtr m_model;
};

// Runs the event loop for the given time instead of sleeping, because repaints, timers and X
// events of this process are handled only while it turns. The limit of 20 ms per pass keeps a long
// queue from overrunning the time by much.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Blocks until the program exits, and no events are handled here meanwhile. What the program sets
// off, such as a hover or a menu, therefore appears only during the next settle(). The flush comes
// first so that the other program does not act on a screen that lacks our pending requests.
bool run(const QString& program, const QStringList& args)
{
    X11Desktop::flush();
    return QProcess::execute(program, args) == 0;
}

// Model frames have y growing upwards from the bottom edge, while the pointer's y grows downwards.
// With a flip height of 1080, a frame at (60, 810) sized 240 by 150 has its centre at (180, 195)
// on screen.
QPoint centreOnScreen(const WidgetModel& model)
{
    const CodableRect f = model.frame();
    const double flip = PanelWindow::flipHeight();
    return {int(f.x + f.w / 2), int(flip - (f.y + f.h / 2))};
}

// The top edge is y plus height before flipping, and the 8 pixels put the point just inside it:
// the same frame gives (180, 128).
QPoint topOnScreen(const WidgetModel& model)
{
    const CodableRect f = model.frame();
    return {int(f.x + f.w / 2), int(PanelWindow::flipHeight() - (f.y + f.h)) + 8};
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication has already taken Qt's own options out of argc and argv, so only the folder and
    // the picture are counted.
    if (argc < 2) {
        std::fprintf(stderr, "usage: chrome_shots OUTPUT_FOLDER [PICTURE]\n");
        return 2;
    }
    TestMode::enable();
    // Set before the manager starts, so that it is in place for the first widgets. The variable
    // counts as set even when it is empty.
    if (!qEnvironmentVariableIsSet("SHOTS_PLACEHOLDER"))
        ChromeHooks::current().makeContent = [](const WidgetModelPtr& model, const QColor&,
                                                QWidget* parent) -> QWidget* {
            return new SampleContent(model, parent);
        };
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(out);
    // Waits first, so a change made just before the call is on screen when the whole root window
    // is captured.
    auto shoot = [&](const QString& name) {
        settle(700);
        run(QStringLiteral("import"),
            {"-window", "root", QDir(out).filePath(name + QStringLiteral(".png"))});
    };

    // A fresh folder gives each run the first-run layout. It is declared before the store, so it
    // is deleted only after the store is gone.
    QTemporaryDir data;
    AppStore store(data.path());
    store.setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
    store.load();
    QtDisplayArrangement displays;
    SessionSignals session;
    Ticker ticker;
    DesktopWindowManager manager(store, displays, session, ticker);
    manager.start();
    settle(500);

    // SHOTS_SHADOWS_ONLY: just the materials with the shadow on and off (the script runs it
    // again without a compositor); SHOTS_PREFIX names those shots.
    const bool shadowsOnly = qEnvironmentVariableIsSet("SHOTS_SHADOWS_ONLY");
    // The second run needs a prefix of its own, or its files would replace those of the first.
    const QString prefix = qEnvironmentVariable("SHOTS_PREFIX", QStringLiteral("composited"));

    // The first-run layout in every built-in theme.
    const QList<Theme> themes = builtInThemes();
    for (const Theme& theme : shadowsOnly ? QList<Theme>() : themes) {
        store.theme().setTheme(theme);
        shoot(QStringLiteral("theme-") + theme.name.toLower());
    }

    // Edit mode.
    for (const int index : shadowsOnly ? QList<int>() : QList<int>{0, 4, 6, 9}) {
        // Index 9 needs at least ten built-in themes.
        store.theme().setTheme(themes.at(index));
        store.edit().setEditing(true);
        shoot(QStringLiteral("edit-") + themes.at(index).name.toLower());
        store.edit().setEditing(false);
    }

    // Hover handles and the context menu on the first ordinary widget.
    store.theme().setTheme(themes.at(0));
    // Stays null when the layout holds nothing but zones, and the hover and menu shots are then
    // skipped.
    WidgetModelPtr target;
    for (const WidgetModelPtr& m : store.widgets()) {
        if (m->kind() != WidgetKind::zone) {
            target = m;
            break;
        }
    }
    if (target && !shadowsOnly) {
        const QPoint at = centreOnScreen(*target);
        run(QStringLiteral("xdotool"), {"mousemove", QString::number(at.x()), QString::number(at.y())});
        shoot(QStringLiteral("hover-glass"));
        // The pointer stays where it is, so the same hover is shown in another theme.
        store.theme().setTheme(themes.at(4));
        shoot(QStringLiteral("hover-paper"));
        store.theme().setTheme(themes.at(0));
        const QPoint top = topOnScreen(*target);
        run(QStringLiteral("xdotool"), {"mousemove", QString::number(top.x()), QString::number(top.y())});
        settle(300);
        run(QStringLiteral("xdotool"), {"click", "3"});
        shoot(QStringLiteral("menu"));
        // Down to "Arrange" (separators are skipped) and open it.
        run(QStringLiteral("xdotool"), {"key", "--delay", "80", "Down", "Down", "Down", "Down", "Down", "Right"});
        shoot(QStringLiteral("menu-arrange"));
        run(QStringLiteral("xdotool"), {"key", "--delay", "80", "Escape", "Escape"});
        // Parks the pointer in the corner so that no hover handles get into the later shots.
        run(QStringLiteral("xdotool"), {"mousemove", "5", "5"});
        settle(300);
    }

    // One widget per material, and picture backgrounds, on an otherwise empty desktop.
    for (const WidgetModelPtr& m : QList<WidgetModelPtr>(store.widgets()))
        store.removeWidget(m->id());
    const auto label = Catalogue::preset(QStringLiteral("quote"));
    const auto materials = allMaterialStyles();
    // The top edge of the first row, 120 pixels below the top of the screen; frames start at their
    // bottom edge, hence the 150 taken off below.
    const double top = PanelWindow::flipHeight() - 120;
    int column = 0;
    for (const MaterialStyle material : materials) {
        const WidgetModelPtr m = store.addWidget(*label, QPointF(60 + column * 260, top - 150));
        ConfigMap config = m->config();
        config.insert(QStringLiteral("material"), materialStyleName(material));
        config.insert(QStringLiteral("title"), materialStyleTitle(material));
        m->setConfig(config);
        // Replaces the preset's size: 240 wide every 260 leaves gaps of 20, so the third column
        // starts at 580.
        m->setFrame(60 + column * 260, top - 150, 240, 150);
        ++column;
    }
    if (!picture.isEmpty()) {
        const auto photo = Catalogue::preset(QStringLiteral("clock.digital"));
        const QList<std::pair<double, double>> looks{{0, 0.25}, {8, 0.4}, {30, 0.8}};
        int i = 0;
        for (const auto& [blur, dim] : looks) {
            const WidgetModelPtr m = store.addWidget(*photo, QPointF(60 + i * 340, top - 420));
            ConfigMap config = m->config();
            config.insert(QStringLiteral("bgImage"), picture);
            config.insert(QStringLiteral("bgBlur"), blur);
            config.insert(QStringLiteral("bgDim"), dim);
            config.insert(QStringLiteral("title"), QStringLiteral("Blur %1, dim %2").arg(blur).arg(dim));
            m->setConfig(config);
            // The top edge lies at top - 220, which is 70 pixels under the row of materials.
            m->setFrame(60 + i * 340, top - 420, 320, 200);
            ++i;
        }
    }
    if (!shadowsOnly) {
        for (const int index : {0, 4, 6}) {
            store.theme().setTheme(themes.at(index));
            shoot(QStringLiteral("materials-") + themes.at(index).name.toLower());
        }
        // The theme at index 6 is still set from the loop above, so this shot shows edit mode in
        // that one.
        store.edit().setEditing(true);
        shoot(QStringLiteral("materials-edit"));
        store.edit().setEditing(false);
    }
    // Every material with the theme's shadow on and off.
    for (const int index : {0, 4}) {
        for (const bool shadow : {true, false}) {
            // A copy, so switching the shadow leaves the list of themes as it was.
            Theme theme = themes.at(index);
            theme.shadow = shadow;
            store.theme().setTheme(theme);
            shoot(QStringLiteral("shadow-%1-%2-%3")
                      .arg(prefix, theme.name.toLower(), shadow ? QStringLiteral("on")
                                                                : QStringLiteral("off")));
        }
    }
    return 0;
}
