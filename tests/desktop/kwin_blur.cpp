// Runs under scripts/with-kwin (kwin_wayland or kwin_x11): a panel with a shadow margin asks
// KWin to blur behind its whole visible frame, over a window of sharp stripes; KWin's own
// screenshot shows whether the band just inside the frame's top and left edges is as blurred
// as the middle.
#include "CompositorWatch.h"
#include "PanelWindow.h"
#include "X11Desktop.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int margin = 22;

/// Vertical black and white stripes, three pixels each.
class Stripes final : public QWidget {
public:
    Stripes() { setWindowTitle(QStringLiteral("stripes")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int x = 0; x < width(); x += 3)
            p.fillRect(x, 0, 3, height(), (x / 3) % 2 ? Qt::white : Qt::black);
    }
};

/// Draws nothing at all: what shows inside its frame is what KWin put behind it.
class ClearPanel final : public PanelWindow {
public:
    ClearPanel() : PanelWindow(false) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
    }
};

/// The screen's pixels in `area` (device pixels, origin top left), through KWin's screenshot
/// interface.
QImage capture(const QRect& area)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return {};
    QDBusInterface shot(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                        QStringLiteral("org.kde.KWin.ScreenShot2"));
    QDBusPendingReply<QVariantMap> reply = shot.asyncCall(
        QStringLiteral("CaptureArea"), area.x(), area.y(), uint(area.width()), uint(area.height()),
        QVariantMap(), QVariant::fromValue(QDBusUnixFileDescriptor(fds[1])));
    close(fds[1]); // the call keeps a copy as long as it lives: read up to the size it gives
    // KWin answers and writes from a thread of its own; read as it writes.
    QByteArray data;
    qsizetype expected = -1;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && (expected < 0 || data.size() < expected)) {
        char buffer[65536];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, n);
            continue;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (expected < 0 && reply.isFinished()) {
            if (reply.isError()) {
                qWarning() << "screenshot:" << reply.error().message();
                break;
            }
            const QVariantMap r = reply.value();
            expected = qsizetype(r.value(QStringLiteral("stride")).toInt()) *
                       r.value(QStringLiteral("height")).toInt();
        }
    }
    close(fds[0]);
    if (expected <= 0 || data.size() < expected)
        return {};
    const QVariantMap r = reply.value();
    const int width = r.value(QStringLiteral("width")).toInt();
    const int height = r.value(QStringLiteral("height")).toInt();
    const int stride = r.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(r.value(QStringLiteral("format")).toInt());
    return QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format)
        .convertToFormat(QImage::Format_Grayscale8);
}

/// The mean difference between horizontal neighbours in `area`: about 85 over sharp stripes (one
/// edge in three pairs), a few units where they are blurred.
double contrast(const QImage& image, const QRect& area)
{
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = area.left(); x < area.right(); ++x) {
            sum += std::abs(int(line[x + 1]) - int(line[x]));
            ++n;
        }
    }
    return n ? sum / n : 0;
}
} // namespace

class KWinBlur : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bandInsideFrameIsBlurred()
    {
        QVERIFY(X11Desktop::isAvailable());
        QTRY_VERIFY_WITH_TIMEOUT(CompositorWatch::shared().isRunning(), 10000);
        QDBusInterface effects(QStringLiteral("org.kde.KWin"), QStringLiteral("/Effects"),
                               QStringLiteral("org.kde.kwin.Effects"));
        QDBusReply<bool> loaded =
            effects.call(QStringLiteral("loadEffect"), QStringLiteral("blur"));
        QVERIFY2(loaded.isValid() && loaded.value(), "KWin's blur effect does not load");

        Stripes stripes;
        stripes.setGeometry(100, 100, 700, 500);
        stripes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stripes));

        ClearPanel panel;
        panel.setFloating(true); // above the stripes
        panel.setShadowMargin(margin);
        QCOMPARE(panel.margin(), margin);
        const QRect content(250, 250, 400, 240); // the visible frame, on the screen
        panel.setGeometry(content.adjusted(-margin, -margin, margin, margin));
        panel.setBlurBehind(QRegion(QRect(QPoint(0, 0), content.size())));
        panel.orderFront();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        // Sharp stripes left and right of the panel; inside its frame, the band along the top
        // and left edges as blurred as the middle. KWin repaints in its own time: ask again
        // until the picture settles.
        const QRect area = content.adjusted(-60, 0, 60, 0);
        const QRect inside = content.translated(-area.topLeft());
        const QRect outside(0, inside.top() + 40, 40, inside.height() - 80);
        const QRect middle(inside.center() - QPoint(60, 40), QSize(120, 80));
        const QRect topBand(inside.left() + 40, inside.top() + 2, inside.width() - 80, margin - 4);
        const QRect leftBand(inside.left() + 2, inside.top() + 40, margin - 4,
                             inside.height() - 80);
        double sharp = 0, mid = 0, top = 0, left = 0;
        for (int attempt = 0; attempt < 40; ++attempt) {
            QTest::qWait(250);
            const QImage shot = capture(area);
            QVERIFY(!shot.isNull());
            QCOMPARE(shot.size(), area.size());
            sharp = contrast(shot, outside);
            mid = contrast(shot, middle);
            top = contrast(shot, topBand);
            left = contrast(shot, leftBand);
            if (sharp > 60 && mid < 20 && top < 20 && left < 20)
                break;
        }
        qInfo("contrast: stripes %.1f, middle %.1f, top band %.1f, left band %.1f", sharp, mid, top,
              left);
        QVERIFY2(sharp > 60, "the stripes show sharp beside the panel");
        QVERIFY2(mid < 20, "the middle of the frame is blurred");
        QVERIFY2(top < 20, "the band along the top edge is blurred");
        QVERIFY2(left < 20, "the band along the left edge is blurred");
    }
};

QTEST_MAIN(KWinBlur)
#include "kwin_blur.moc"
