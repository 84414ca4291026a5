/*
 * Tests the widget chrome inside one process, with synthetic events in place of a real pointer.
 * The pure rules come first (appearance, light or dark look, buckets, top layer), fed from data
 * tables, followed by painted pixels, the picture cache and renderer, and live hosts with their
 * overlay, handles and menu. Tests that need a widget put a model into a fresh store through
 * add(), and host() wraps it in a shown WidgetHost. Store and hooks are renewed around each test,
 * but the picture cache and worker pool are shared by the whole process, so decodes are counted
 * relative to an earlier reading.
 */
#include "AppStore.h"
#include "chrome/ChromeHooks.h"
#include "chrome/ChromeButton.h"
#include "chrome/EditOverlay.h"
#include "chrome/HairlineBorder.h"
#include "chrome/HostAppearance.h"
#include "chrome/HoverHandles.h"
#include "chrome/ImageBackground.h"
#include "chrome/PictureCache.h"
#include "chrome/PictureRenderer.h"
#include "chrome/ResizeGrip.h"
#include "DragRegionView.h"
#include "QuietRaise.h"
#include "TestMode.h"
#include "chrome/WidgetBackground.h"
#include "chrome/WidgetContextMenu.h"
#include "chrome/WidgetHost.h"
#include "chrome/WidgetTitle.h"
#include "WorkerPool.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <cmath>
#include <limits>
#include <memory>

// Lets the enum travel in a QVariant, which is how QFETCH gets its column values. The macro has to
// stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(MaterialStyle)

namespace {
// The macro comes from the build and must expand to a string literal, because it is joined to
// "/chrome" at compile time.
const QString dataFolder = QStringLiteral(TESSALY_TEST_DATA "/chrome");

// The default frame matters to several tests: host() takes its size from it, so 240 by 160 is what
// the bucket and layout numbers further down are worked out from.
WidgetItem itemOf(WidgetKind kind, ConfigMap config = {}, CodableRect frame = {100, 100, 240, 160})
{
    WidgetItem item;
    item.kind = kind;
    item.frame = frame;
    item.config = std::move(config);
    return item;
}

// Starts from a fully transparent image, so any alpha in the result was put there by the
// background. Callers sample fixed points, which depend on the 60 by 40 size: (30, 20) is the
// middle and (59, 39) the last pixel.
QImage paintBackground(const WidgetBackground& background, bool dark = true)
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    background.paint(painter, QRectF(0, 0, 60, 40), dark);
    return image;
}

// Compares each colour channel on its own and ignores alpha, so a test that cares about coverage
// has to check qAlpha() separately.
bool near(QRgb a, QColor b, int tolerance = 6)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
           && std::abs(qBlue(a) - b.blue()) <= tolerance;
}
} // namespace

class TestChrome final : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppStore> m_store;

    // Ties the model to the store before listing it, so later changes to the model can reach the
    // store. setWidgets() takes the whole list, hence the copy with one more entry: passing the
    // new model alone would leave out the widgets added before.
    WidgetModelPtr add(WidgetKind kind, ConfigMap config = {})
    {
        auto model = std::make_shared<WidgetModel>(itemOf(kind, std::move(config)));
        model->setStore(m_store.get());
        QList<WidgetModelPtr> all = m_store->widgets();
        all.append(model);
        m_store->setWidgets(all);
        return model;
    }

    // Sizes the host from the model's frame before showing it, since no panel does that here. The
    // host holds on to the store it is given, so the caller's pointer must go out of scope before
    // cleanup() resets the store; a local variable in the test does that.
    std::unique_ptr<WidgetHost> host(const WidgetModelPtr& model)
    {
        auto h = std::make_unique<WidgetHost>(model, *m_store);
        h->resize(int(model->frame().w), int(model->frame().h));
        h->show();
        return h;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestMode::enable();
        silenceRaiseWarnings();
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_dir->path());
        // The hooks are one object for the whole process. Empty ones are the starting point for
        // each test, and menuButtons() relies on that when it triggers an action with no
        // openStudio set.
        ChromeHooks::current() = {};
    }

    // Tests install hooks that capture their own locals by reference, and those locals are gone by
    // now, so the hooks are cleared before the store is torn down. The folder is left in place and
    // replaced by the next init(), which means it outlives the store that uses it.
    void cleanup()
    {
        ChromeHooks::current() = {};
        m_store.reset();
    }

    // ---- effective appearance ----

    void effectiveMaterial_data()
    {
        QTest::addColumn<MaterialStyle>("theme");
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<MaterialStyle>("expected");
        QTest::newRow("theme's") << MaterialStyle::glass << ConfigMap{} << MaterialStyle::glass;
        QTest::newRow("solid on glass") << MaterialStyle::glass
                                        << ConfigMap{{"material", "solid"}} << MaterialStyle::solid;
        QTest::newRow("not a case") << MaterialStyle::frosted
                                    << ConfigMap{{"material", "velvet"}} << MaterialStyle::frosted;
        QTest::newRow("empty") << MaterialStyle::dark << ConfigMap{{"material", ""}}
                               << MaterialStyle::dark;
        QTest::newRow("another type") << MaterialStyle::gradient << ConfigMap{{"material", 3}}
                                      << MaterialStyle::gradient;
        QTest::newRow("liquid glass") << MaterialStyle::solid
                                      << ConfigMap{{"material", "liquidGlass"}}
                                      << MaterialStyle::liquidGlass;
        QTest::newRow("clear") << MaterialStyle::glass << ConfigMap{{"material", "clear"}}
                               << MaterialStyle::clear;
    }

    void effectiveMaterial()
    {
        QFETCH(MaterialStyle, theme);
        QFETCH(ConfigMap, config);
        QFETCH(MaterialStyle, expected);
        Theme t;
        t.material = theme;
        const WidgetModel model(itemOf(WidgetKind::clock, config));
        QCOMPARE(HostAppearance::of(t, model).material, expected);
    }

    // Tint and strength are resolved as a pair. The widget's strength counts only beside a
    // non-empty tint of its own. An own tint without a usable strength gets 0.45 and not the
    // theme's 0.42, so a string or an infinite value ends at 0.45 too.
    void effectiveTint_data()
    {
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<QString>("tint");
        QTest::addColumn<double>("opacity");
        QTest::newRow("theme's") << ConfigMap{} << "#161A4A" << 0.42;
        QTest::newRow("own tint, default strength")
            << ConfigMap{{"tintHex", "#FFD60A"}} << "#FFD60A" << 0.45;
        QTest::newRow("own tint and strength")
            << ConfigMap{{"tintHex", "#FFD60A"}, {"tintOpacity", 0.2}} << "#FFD60A" << 0.2;
        QTest::newRow("strength without tint is ignored")
            << ConfigMap{{"tintOpacity", 0.9}} << "#161A4A" << 0.42;
        QTest::newRow("empty tint") << ConfigMap{{"tintHex", ""}, {"tintOpacity", 0.9}}
                                    << "#161A4A" << 0.42;
        QTest::newRow("strength of another type")
            << ConfigMap{{"tintHex", "#FFD60A"}, {"tintOpacity", "strong"}} << "#FFD60A" << 0.45;
        QTest::newRow("strength not finite")
            << ConfigMap{{"tintHex", "#FFD60A"},
                         {"tintOpacity", std::numeric_limits<double>::infinity()}}
            << "#FFD60A" << 0.45;
    }

    void effectiveTint()
    {
        QFETCH(ConfigMap, config);
        QFETCH(QString, tint);
        QFETCH(double, opacity);
        // The theme is taken by position, and the name check makes a reordered list fail here and
        // not as a puzzling colour mismatch below.
        Theme t = builtInThemes().at(1); // Halcyn: tinted
        QCOMPARE(t.name, QStringLiteral("Halcyn"));
        const HostAppearance a = HostAppearance::of(t, WidgetModel(itemOf(WidgetKind::notes, config)));
        QCOMPARE(a.tintHex, tint);
        QCOMPARE(a.tintOpacity, opacity);
    }

    // Blur is held to 0 to 30 and dim to 0 to 0.8. Whole numbers are accepted as well as
    // fractions. NaN, strings and booleans are not clamped but replaced by the defaults, 0 and
    // 0.25: a dim of true gives 0.25, while a dim of -1 is a number and gives 0.
    void pictureValuesAreClamped_data()
    {
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<double>("blur");
        QTest::addColumn<double>("dim");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("defaults") << ConfigMap{} << 0.0 << 0.25;
        QTest::newRow("dim 2 acts as 0.8") << ConfigMap{{"bgDim", 2}} << 0.0 << 0.8;
        QTest::newRow("blur -5 acts as 0") << ConfigMap{{"bgBlur", -5}} << 0.0 << 0.25;
        QTest::newRow("blur 45 acts as 30") << ConfigMap{{"bgBlur", 45}} << 30.0 << 0.25;
        QTest::newRow("in range") << ConfigMap{{"bgBlur", 12.5}, {"bgDim", 0.5}} << 12.5 << 0.5;
        QTest::newRow("negative dim") << ConfigMap{{"bgDim", -1}} << 0.0 << 0.0;
        QTest::newRow("not finite") << ConfigMap{{"bgBlur", nan}, {"bgDim", nan}} << 0.0 << 0.25;
        QTest::newRow("another type") << ConfigMap{{"bgBlur", "9"}, {"bgDim", true}} << 0.0 << 0.25;
    }

    void pictureValuesAreClamped()
    {
        QFETCH(ConfigMap, config);
        QFETCH(double, blur);
        QFETCH(double, dim);
        const HostAppearance a = HostAppearance::of(Theme{}, WidgetModel(itemOf(WidgetKind::clock, config)));
        // QCOMPARE on doubles allows a tiny relative difference, which shrinks to nothing at zero,
        // so the rows that expect 0.0 demand exactly 0.
        QCOMPARE(a.bgBlur, blur);
        QCOMPARE(a.bgDim, dim);
    }

    void paddingRadiusGradientAndBorder()
    {
        Theme t;
        t.padding = 18;
        t.cornerRadius = 12;
        for (const WidgetKind kind : allWidgetKinds()) {
            const HostAppearance a = HostAppearance::of(t, WidgetModel(itemOf(kind)));
            // These three kinds fill their frame to the edge and so drop the theme's padding of
            // 18, yet they keep its corner radius. Looping over all kinds makes a newly added one
            // fail here unless it is padded or listed.
            const bool fills = kind == WidgetKind::zone || kind == WidgetKind::web
                               || kind == WidgetKind::photo;
            QCOMPARE(a.padding, fills ? 0.0 : 18.0);
            QCOMPARE(a.cornerRadius, 12.0);
        }
        // Each end of the gradient falls back on its own: the first comes from the widget, while
        // the empty second one is taken from the theme.
        const HostAppearance own = HostAppearance::of(
            t, WidgetModel(itemOf(WidgetKind::clock, {{"gradA", "#112233"}, {"gradB", ""}})));
        QCOMPARE(own.gradientA, QStringLiteral("#112233"));
        QCOMPARE(own.gradientB, t.gradientB);

        QVERIFY(HostAppearance::of(t, WidgetModel(itemOf(WidgetKind::clock))).border);
        t.border = false;
        QVERIFY(!HostAppearance::of(t, WidgetModel(itemOf(WidgetKind::clock))).border);
    }

    // The theme brings a border and a tint, and the widget adds a tint of its own, so the clear
    // material has to suppress all three. In exchange the content gets a shadow, as nothing behind
    // it sets it off.
    void clearDrawsNothingAndShadowsTheContent()
    {
        Theme t = builtInThemes().at(1); // tinted, bordered
        const HostAppearance a = HostAppearance::of(
            t, WidgetModel(itemOf(WidgetKind::label, {{"material", "clear"}, {"tintHex", "#FF0000"}})));
        QVERIFY(!a.border);
        QVERIFY(!a.drawsTint());
        QVERIFY(a.contentShadow);
        const QImage image = paintBackground(
            WidgetBackground{t, a.material, a.tintHex, a.tintOpacity, a.gradientA, a.gradientB});
        // The expected image is filled explicitly because a new QImage holds uninitialised pixels.
        // Comparing whole images catches a stray pixel anywhere, which sampling a few points would
        // not.
        QCOMPARE(image, [] {
            QImage empty(60, 40, QImage::Format_ARGB32_Premultiplied);
            empty.fill(Qt::transparent);
            return empty;
        }());

        // The counter-check: the same theme without the widget's own material does have a border
        // and a tint, so their absence above comes from the clear material.
        const HostAppearance glass = HostAppearance::of(t, WidgetModel(itemOf(WidgetKind::label)));
        QVERIFY(glass.border);
        QVERIFY(glass.drawsTint());
        QVERIFY(!glass.contentShadow);
    }

    // An explicit mode decides by itself, with one exception: the dark material looks dark even
    // under a light theme. In automatic mode the background decides. A picture counts as dark, but
    // only there: the light theme with a picture stays light.
    void lightOrDarkLook_data()
    {
        // The mode travels as an int because only MaterialStyle is declared as a metatype in this
        // file; the test casts it back.
        QTest::addColumn<int>("mode");
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<bool>("dark");
        const int automatic = int(AppearanceMode::automatic);
        const int light = int(AppearanceMode::light);
        const int dark = int(AppearanceMode::dark);
        QTest::newRow("dark theme") << dark << ConfigMap{} << true;
        QTest::newRow("light theme") << light << ConfigMap{} << false;
        QTest::newRow("light theme, picture") << light << ConfigMap{{"bgImage", "/x.jpg"}} << false;
        QTest::newRow("heads-up is always dark") << light << ConfigMap{{"material", "dark"}} << true;
        QTest::newRow("auto, dark solid") << automatic << ConfigMap{{"material", "solid"}} << true;
        QTest::newRow("auto, light gradient")
            << automatic << ConfigMap{{"material", "gradient"}, {"gradA", "#FFFFFF"}, {"gradB", "#FFD60A"}}
            << false;
        QTest::newRow("auto, dark gradient")
            << automatic << ConfigMap{{"material", "gradient"}, {"gradA", "#101010"}, {"gradB", "#5E5CE6"}}
            << true;
        QTest::newRow("auto, picture") << automatic << ConfigMap{{"bgImage", "/x.jpg"}} << true;
    }

    void lightOrDarkLook()
    {
        QFETCH(int, mode);
        QFETCH(ConfigMap, config);
        QFETCH(bool, dark);
        const HostAppearance a = HostAppearance::of(Theme{}, WidgetModel(itemOf(WidgetKind::clock, config)));
        QCOMPARE(isDarkAppearance(AppearanceMode(mode), a), dark);
    }

    // ---- backgrounds ----

    void solidColours_data()
    {
        QTest::addColumn<QString>("solidHex");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("six digits") << "#1C1C1E" << QColor(0x1C, 0x1C, 0x1E);
        QTest::newRow("spaces around") << "  #ff8800 " << QColor(255, 136, 0);
        QTest::newRow("three digits: mid grey") << "#abc" << QColor(128, 128, 128);
        QTest::newRow("a colour name: mid grey") << "red" << QColor(128, 128, 128);
    }

    void solidColours()
    {
        QFETCH(QString, solidHex);
        QFETCH(QColor, expected);
        Theme t;
        t.solidHex = solidHex;
        const QImage image = paintBackground(WidgetBackground{t, MaterialStyle::solid, {}, 0, {}, {}});
        QVERIFY(near(image.pixel(30, 20), expected, 1));
        // Solid has to cover completely: an alpha of 255 in the middle, and 0 at (0, 0), where the
        // default theme's corner radius cuts the pixel off.
        QCOMPARE(qAlpha(image.pixel(30, 20)), 255);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // outside the rounded corner
    }

    void gradientRunsFromTopLeftToBottomRight()
    {
        Theme t;
        // Square corners are needed because the two sampled pixels are the very corners, which a
        // radius would leave transparent. The tolerance of 12 allows for a pixel's centre lying
        // slightly inside the ends of the gradient.
        t.cornerRadius = 0;
        const QImage image = paintBackground(
            WidgetBackground{t, MaterialStyle::gradient, {}, 0, QStringLiteral("#FF0000"), {}});
        QVERIFY(near(image.pixel(0, 0), QColor(255, 0, 0), 12));
        QVERIFY(near(image.pixel(59, 39), QColor(0x0A, 0x84, 0xFF), 12)); // the theme's second
    }

    // Each of these materials must let the desktop through without vanishing, so its alpha lies
    // strictly between 100 and 255. A red tint at 0.45 has to raise the red channel by more than
    // 40, and a strength of 0 has to give exactly the untinted image, although a colour is set.
    void materialsAreTranslucentAndTinted()
    {
        Theme t;
        for (const MaterialStyle m : {MaterialStyle::liquidGlass, MaterialStyle::glass,
                                      MaterialStyle::frosted, MaterialStyle::dark}) {
            const QImage plain = paintBackground(WidgetBackground{t, m, {}, 0, {}, {}});
            const int alpha = qAlpha(plain.pixel(30, 30));
            QVERIFY2(alpha > 100 && alpha < 255, qPrintable(materialStyleName(m)));
            const QImage tinted =
                paintBackground(WidgetBackground{t, m, QStringLiteral("#FF0000"), 0.45, {}, {}});
            QVERIFY(qRed(tinted.pixel(30, 30)) > qRed(plain.pixel(30, 30)) + 40);
            const QImage zero = paintBackground(WidgetBackground{t, m, QStringLiteral("#FF0000"), 0, {}, {}});
            QCOMPARE(zero, plain);
        }
        // Liquid glass falls back to glass here.
        QCOMPARE(paintBackground(WidgetBackground{t, MaterialStyle::liquidGlass, {}, 0, {}, {}}),
                 paintBackground(WidgetBackground{t, MaterialStyle::glass, {}, 0, {}, {}}));
    }

    // ---- pictures ----

    void buckets_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("bucket");
        QTest::newRow("empty") << QSizeF(0, 0) << 100;
        QTest::newRow("n = 100") << QSizeF(50, 20) << 100;
        QTest::newRow("n = 100 after rounding down") << QSizeF(50.4, 10) << 100;
        QTest::newRow("n = 101") << QSizeF(10, 50.5) << 200;
        QTest::newRow("n = 300") << QSizeF(150, 100) << 300;
        QTest::newRow("n = 301") << QSizeF(150.6, 10) << 400;
        QTest::newRow("height counts") << QSizeF(100, 420) << 900;
        QTest::newRow("large") << QSizeF(1000, 600) << 2000;
    }

    void buckets()
    {
        QFETCH(QSizeF, size);
        QFETCH(int, bucket);
        QCOMPARE(PictureCache::bucket(size), bucket);
    }

    // The key is the path as it stands, spaces included, then a bar and the bucket, so one file at
    // two buckets makes two entries.
    void cacheKey()
    {
        QCOMPARE(PictureCache::key(QStringLiteral("/home/u/Pictures/a b.jpg"), 300),
                 QStringLiteral("/home/u/Pictures/a b.jpg|300"));
    }

    // The bucket limits the longer side and the other follows in proportion: 1200 by 800 at 300
    // becomes 300 by 200. The size is that of the picture as shown, after its stored orientation
    // is applied. Damaged and missing files alike give a null image.
    void decodeAtTheBucketWithOrientation()
    {
        QTemporaryDir dir;
        const QString big = dir.filePath(QStringLiteral("big.png"));
        QImage wide(1200, 800, QImage::Format_RGB32);
        wide.fill(Qt::darkCyan);
        QVERIFY(wide.save(big));
        QCOMPARE(PictureCache::decode(big, 300).size(), QSize(300, 200));
        QCOMPARE(PictureCache::decode(big, 2000).size(), QSize(1200, 800)); // never enlarged

        // Stored 40 by 20 with "rotate 90° clockwise": shown 20 by 40, the blue band on top.
        const QImage turned = PictureCache::decode(dataFolder + QStringLiteral("/oriented.jpg"), 100);
        QCOMPARE(turned.size(), QSize(20, 40));
        // The wide tolerance of 60 leaves room for what JPEG compression does to pure colours;
        // telling blue from red is all that is needed to prove the direction of the turn.
        QVERIFY(near(turned.pixel(10, 2), QColor(0, 0, 255), 60));
        QVERIFY(near(turned.pixel(10, 35), QColor(255, 0, 0), 60));

        QVERIFY(PictureCache::decode(dataFolder + QStringLiteral("/broken.jpg"), 100).isNull());
        QVERIFY(PictureCache::decode(dir.filePath(QStringLiteral("missing.jpg")), 100).isNull());
    }

    void requestsShareOneDecodeAndStayCached()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.png"));
        QImage picture(400, 400, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path));
        PictureCache& cache = PictureCache::shared();
        // The cache is shared by the whole process and other tests decode through it too, so only
        // the difference from this reading means anything.
        const int before = cache.decodesStarted();
        QObject a, b;
        QList<QSize> got;
        // Two receivers ask for the same path and bucket before the event loop runs again. The
        // second joins the decode already under way, so the counter rises by one while both
        // callbacks are called.
        cache.request(path, 200, &a, [&](const QImage& i) { got.append(i.size()); });
        cache.request(path, 200, &b, [&](const QImage& i) { got.append(i.size()); });
        QCOMPARE(cache.decodesStarted(), before + 1);
        QVERIFY(got.isEmpty()); // never on the caller's stack while decoding
        QTRY_COMPARE(got.size(), 2);
        QCOMPARE(got.first(), QSize(200, 200));
        QVERIFY(cache.cached(path, 200).has_value());

        cache.request(path, 200, &a, [&](const QImage& i) { got.append(i.size()); });
        QCOMPARE(got.size(), 3); // at once, from the cache
        QCOMPARE(cache.decodesStarted(), before + 1);

        // A receiver that is gone is not called; an unreadable file is cached as nothing.
        const QString broken = dataFolder + QStringLiteral("/broken.jpg");
        bool called = false;
        {
            // The receiver dies at the closing brace, before the event loop has had a chance to
            // deliver anything. The decode still runs to its end and its outcome is kept.
            QObject gone;
            cache.request(broken, 100, &gone, [&](const QImage&) { called = true; });
        }
        QTRY_VERIFY(!cache.isPending(broken, 100));
        QVERIFY(!called);
        // The two checks differ: the optional has a value because the file was tried, and the
        // image inside is null because it could not be read. An empty optional would mean that the
        // cache knows nothing about this key.
        QVERIFY(cache.cached(broken, 100).has_value());
        QVERIFY(cache.cached(broken, 100)->isNull());
    }

    void imageBackgroundFillsBlursAndDims()
    {
        QImage picture(100, 50, QImage::Format_ARGB32_Premultiplied);
        // The picture is black on the left and white on the right. Filling a 50 by 50 square keeps
        // its height and cuts 25 pixels off each side, so the border between the colours lands at
        // x = 25: pixel 2 is black, 47 is white, and 24 is where blurring shows.
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(0, 0, 50, 50, Qt::black);
        ImageBackground sharp{QString(), 0, 0.5, 0};
        // The veil is not part of the render: white stays above 235 here despite the dim of 0.5.
        // It is added in paint(), where 255 falls to about 128, as the last check shows.
        const QImage filled = sharp.render(picture, QSize(50, 50), 1);
        QCOMPARE(filled.size(), QSize(50, 50)); // cropped to fill, not squeezed
        QVERIFY(qRed(filled.pixel(2, 25)) < 20);
        QVERIFY(qRed(filled.pixel(47, 25)) > 235);
        ImageBackground soft{QString(), 8, 0.5, 0};
        const QImage blurred = soft.render(picture, QSize(50, 50), 1);
        const int edge = qRed(blurred.pixel(24, 25));
        QVERIFY(edge > 40 && edge < 215);

        QImage target(50, 50, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        sharp.paint(painter, QRectF(0, 0, 50, 50), filled);
        painter.end();
        QVERIFY(std::abs(qRed(target.pixel(47, 25)) - 128) < 6); // white under a 0.5 veil
    }

    // Follows the bucket through a host's life. At 240 by 160 twice the width is 480, hence 500,
    // and a 3000 by 2000 photo comes out as 500 by 333. A width of 245 gives 490 and stays in the
    // bucket; 300 gives 600 and needs one more decode.
    void hostLoadsItsPictureAtItsBucket()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        QImage photo(3000, 2000, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QVERIFY(photo.save(path));
        const WidgetModelPtr model = add(WidgetKind::clock, {{"bgImage", path}});
        auto h = host(model); // 240 by 160: bucket 500
        QCOMPARE(h->pictureBucket(), 500);
        QTRY_VERIFY(!h->picture().isNull());
        QCOMPARE(h->picture().size(), QSize(500, 333));

        const int decodes = PictureCache::shared().decodesStarted();
        h->resize(245, 170); // same bucket: no reload
        QCOMPARE(PictureCache::shared().decodesStarted(), decodes);
        h->resize(300, 170); // bucket 600
        QCOMPARE(PictureCache::shared().decodesStarted(), decodes + 1);
        QTRY_COMPARE(h->picture().size(), QSize(600, 400));

        model->setText(QStringLiteral("bgImage"), dir.filePath(QStringLiteral("missing.png")));
        QTRY_VERIFY(h->picture().isNull());
        model->setText(QStringLiteral("bgImage"), QString());
        // Clearing the path takes effect at once, with no event loop in between, whereas the
        // change to a missing file is polled for.
        QVERIFY(h->picture().isNull());
    }

    void renderingRunsOffThePaintPath()
    {
        QImage picture(400, 200, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(0, 0, 200, 200, Qt::black);
        PictureRenderer renderer;
        QSignalSpy rendered(&renderer, &PictureRenderer::rendered);
        const PictureRenderer::Request small{picture, QStringLiteral("p|500"), {100, 50}, 1, 0};
        renderer.request(small);
        // The event loop has not run since the request, so even a worker that is already done
        // cannot have handed its result over yet.
        QVERIFY(renderer.result().isNull()); // made on a worker, not here
        QVERIFY(!renderer.isCurrent());
        QTRY_COMPARE(rendered.size(), 1);
        QCOMPARE(renderer.result().size(), QSize(100, 50));
        QVERIFY(renderer.isCurrent());
        renderer.request(small);
        QCOMPARE(renderer.rendersStarted(), 1); // the same request is not made again

        // A burst of sizes while one render runs: the last result stands in, and only the
        // newest size is made after the running one.
        for (int w = 110; w <= 200; w += 10)
            renderer.request({picture, QStringLiteral("p|500"), {w, 50}, 1, 12});
        QCOMPARE(renderer.result().size(), QSize(100, 50));
        QTRY_VERIFY(renderer.isCurrent());
        QCOMPARE(renderer.result().size(), QSize(200, 50));
        QCOMPARE(renderer.rendersStarted(), 3);

        // Clearing the picture clears the result at once, and a render still running does not
        // bring it back.
        renderer.request({picture, QStringLiteral("p|500"), {300, 150}, 1, 30});
        renderer.request({});
        QVERIFY(renderer.result().isNull());
        // The order matters: first the worker finishes, then its queued result is delivered.
        // Checking without both steps would pass simply because the late result had not arrived
        // yet.
        WorkerPool::shared().waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(renderer.result().isNull());

        // A renderer gone before its render finishes is simply not told.
        {
            // The renderer is destroyed with a large blurred render still to come. Waiting for the
            // pool and then running the events gives a late result every chance to reach the dead
            // object.
            PictureRenderer gone;
            gone.request({picture, QStringLiteral("p|500"), {300, 150}, 2, 30});
        }
        WorkerPool::shared().waitForDone();
        QCoreApplication::processEvents();
    }

    void aResizedHostDrawsTheLastPictureUntilTheNewOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        QImage photo(3000, 2000, QImage::Format_RGB32);
        photo.fill(QColor(200, 40, 40));
        QVERIFY(photo.save(path));
        // The dim has to be 0 for the colour check further down: the default veil of 0.25 would
        // bring a red of 200 down to 150, and the test asks for more than 150.
        const WidgetModelPtr model =
            add(WidgetKind::notes, {{"bgImage", path}, {"bgBlur", 30.0}, {"bgDim", 0.0}});
        auto h = host(model);
        // Two steps have to finish before counting starts, the decode in the cache and then the
        // render. Both conditions are needed, since a result alone could belong to an older
        // request.
        QTRY_VERIFY(!h->pictureRenderer()->result().isNull() && h->pictureRenderer()->isCurrent());
        const int renders = h->pictureRenderer()->rendersStarted();
        const QSize before = h->pictureRenderer()->result().size();
        h->resize(h->width() + 20, h->height() + 10); // same bucket: no decode, one render
        QCOMPARE(h->pictureRenderer()->rendersStarted(), renders + 1);
        // No events have run since the resize, so the new render cannot have been delivered, and
        // what result() holds must still be the picture of the old size.
        QVERIFY(!h->pictureRenderer()->isCurrent());
        QCOMPARE(h->pictureRenderer()->result().size(), before);
        // Meanwhile the old render fills the new size: away from the content, the picture's
        // colour shows.
        const QImage shot = h->grab().toImage();
        const QRgb middle = shot.pixel(shot.width() / 5, shot.height() - 25);
        QVERIFY2(qRed(middle) > 150 && qGreen(middle) < 90, qPrintable(QString::number(middle, 16)));
        QTRY_VERIFY(h->pictureRenderer()->isCurrent());
        // The render is made in device pixels, so the host's size is multiplied by the screen's
        // ratio before comparing.
        QCOMPARE(h->pictureRenderer()->result().size(), h->size() * h->devicePixelRatioF());
    }

    // ---- host layers ----

    void topLayerRules_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("layer");
        using L = WidgetHost::TopLayer;
        QTest::newRow("idle") << false << false << true << false << int(L::none);
        QTest::newRow("hovered") << false << true << true << false << int(L::hoverHandles);
        QTest::newRow("hovered, setting off") << false << true << false << false << int(L::none);
        QTest::newRow("hovered, locked") << false << true << true << true << int(L::none);
        QTest::newRow("editing") << true << false << true << false << int(L::editOverlay);
        QTest::newRow("editing, locked") << true << true << true << true << int(L::editOverlay);
        QTest::newRow("editing, setting off") << true << true << false << false << int(L::editOverlay);
    }

    // Checks each row twice, first in the static rule and then through a host whose store, lock
    // and hover state are set to the same values, so a host that stops asking the rule is noticed.
    void topLayerRules()
    {
        QFETCH(bool, editing);
        QFETCH(bool, hovered);
        QFETCH(bool, setting);
        QFETCH(bool, locked);
        QFETCH(int, layer);
        QCOMPARE(int(WidgetHost::topLayerFor(editing, hovered, setting, locked)), layer);

        // The same through a live host.
        const WidgetModelPtr model = add(WidgetKind::clock, {{"locked", locked}});
        auto h = host(model);
        m_store->setHoverHandles(setting);
        m_store->edit().setEditing(editing);
        h->setHovered(hovered);
        QCOMPARE(int(h->topLayer()), layer);
        // The overlay is built only when edit mode first needs it, so the null check stands for
        // the rows without editing. isVisibleTo() asks about the overlay relative to the host and
        // does not depend on the host's own window being visible.
        QCOMPARE(h->editOverlay() && h->editOverlay()->isVisibleTo(h.get()),
                 layer == int(WidgetHost::TopLayer::editOverlay));
        QCOMPARE(h->hoverHandles()->isShown(), layer == int(WidgetHost::TopLayer::hoverHandles));
        m_store->edit().setEditing(false);
    }

    void hoverHandlesFollowLockAndFade()
    {
        const WidgetModelPtr model = add(WidgetKind::notes);
        auto h = host(model);
        h->show();
        // sendEvent() delivers the event before it returns, so isShown() can be checked directly.
        // It tells where the fade is heading, while isVisible() and opacity() tell how far it has
        // come.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(h.get(), &enter);
        QVERIFY(h->hoverHandles()->isShown());
        QVERIFY(h->hoverHandles()->isVisible()); // fading in
        QTRY_COMPARE(h->hoverHandles()->opacity(), 1.0);
        QVERIFY(h->hoverHandles()->capsuleRegion());
        QCOMPARE(h->hoverHandles()->capsuleRegion()->toolTip(), QStringLiteral("Drag to move"));
        QVERIFY(h->hoverHandles()->grip()->isSubtle());
        QCOMPARE(h->hoverHandles()->grip()->region()->mode(), WindowTracker::Mode::resize);

        // The host stays hovered throughout: locking takes the handles away and unlocking brings
        // them back without a new enter event, so the lock has to be watched and not just read
        // when the pointer comes in.
        model->setBool(QStringLiteral("locked"), true);
        QVERIFY(!h->hoverHandles()->isShown());
        QTRY_VERIFY(!h->hoverHandles()->isVisible()); // faded out, then hidden
        model->setBool(QStringLiteral("locked"), false);
        QVERIFY(h->hoverHandles()->isShown());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(h.get(), &leave);
        QVERIFY(!h->hoverHandles()->isShown());
    }

    // A zone has a null capsule region, so code that uses capsuleRegion() has to allow for that;
    // the grip is there for both kinds.
    void zonesGetOnlyTheGrip()
    {
        QVERIFY(!HoverHandles::hasCapsule(WidgetKind::zone));
        QVERIFY(HoverHandles::hasCapsule(WidgetKind::clock));
        auto zone = host(add(WidgetKind::zone));
        QVERIFY(!zone->hoverHandles()->capsuleRegion());
        QVERIFY(zone->hoverHandles()->grip());
        auto clock = host(add(WidgetKind::clock));
        QVERIFY(clock->hoverHandles()->capsuleRegion());
        clock->setHovered(true);
        // The capsule sits centred at the top; the grip at the bottom right.
        const QRect capsule = clock->hoverHandles()->capsuleRegion()->geometry();
        // QRectF gives the true middle, where QRect::center() rounds down. A capsule 40 wide at x
        // = 100 has its centre at 120.0, half of 240, but QRect would answer 119.
        QCOMPARE(QRectF(capsule).center().x(), clock->width() / 2.0);
        QVERIFY(capsule.top() < 10);
        const QRect grip = clock->hoverHandles()->grip()->geometry();
        // right() is the last column inside the rectangle, 239 for the full width of 240, so a
        // limit of 236 lets the grip sit at most three pixels in from the edge.
        QVERIFY(grip.right() >= clock->width() - 4);
        QVERIFY(grip.bottom() >= clock->height() - 4);
    }

    void editOverlay()
    {
        const WidgetModelPtr model = add(WidgetKind::clock, {{"locked", true}});
        auto h = host(model);
        // Nothing shows it at rest: built when edit mode first does.
        QVERIFY(!h->editOverlay());
        QVERIFY(h->findChildren<ChromeButton*>().isEmpty());
        m_store->edit().setEditing(true);
        EditOverlay* overlay = h->editOverlay();
        QVERIFY(overlay);
        QVERIFY(overlay->isVisibleTo(h.get())); // locked widgets too
        QCOMPARE(overlay->geometry(), h->rect());
        QCOMPARE(overlay->moveRegion()->mode(), WindowTracker::Mode::move);
        QVERIFY(!overlay->grip()->isSubtle());
        QCOMPARE(overlay->configureButton()->toolTip(), QStringLiteral("Configure widget"));
        QCOMPARE(overlay->duplicateButton()->toolTip(), QStringLiteral("Duplicate widget"));
        QCOMPARE(overlay->removeButton()->toolTip(), QStringLiteral("Remove widget"));
        QCOMPARE(overlay->fillOpacity(), 0.08);
        QCOMPARE(EditOverlay::sizeText(QSize(240, 160)), QStringLiteral("240 × 160"));
        // While editing, the content's container lets mouse events pass, and with it all its
        // children, so a click cannot reach the widget's own controls. The last line of the test
        // checks that leaving edit mode gives the mouse back.
        QVERIFY(h->content()->parentWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));

        std::optional<QString> section;
        QUuid widget;
        // The hook writes to locals of this test by reference, which is fine only because
        // cleanup() clears the hooks before another test can call them.
        ChromeHooks::current().openStudio = [&](std::optional<QString> s, QUuid w) {
            section = s;
            widget = w;
        };
        QTest::mouseClick(overlay->configureButton(), Qt::LeftButton);
        QCOMPARE(section, std::optional(QStringLiteral("desktop")));
        QCOMPARE(widget, model->id());

        QTest::mouseClick(overlay->duplicateButton(), Qt::LeftButton);
        // Duplicating and removing are polled for, since they need not be finished when the click
        // returns. Removal must take the original: the one widget left has another id, which makes
        // it the copy.
        QTRY_COMPARE(m_store->widgets().size(), 2);
        QTest::mouseClick(overlay->removeButton(), Qt::LeftButton);
        QTRY_COMPARE(m_store->widgets().size(), 1);
        QVERIFY(m_store->widgets().first()->id() != model->id());

        m_store->edit().setEditing(false);
        // The overlay is kept after its first use and merely hidden, so the pointer taken earlier
        // stays valid. The test owns the host, which therefore survives the removal of its model
        // from the store.
        QVERIFY(!overlay->isVisibleTo(h.get()));
        QVERIFY(!h->content()->parentWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void themeReachesTheHost()
    {
        const WidgetModelPtr model = add(WidgetKind::clock);
        auto h = host(model);
        QSignalSpy accents(h.get(), &WidgetHost::accentChanged);
        const QList<Theme> themes = builtInThemes();
        // Bare is the theme whose content needs a shadow: the effect sits on the content's
        // container, the border is hidden and the look is dark. The themes are copies, so changing
        // the opacity of Paper below leaves the built-in list alone.
        Theme bare = themes.at(9);
        QCOMPARE(bare.name, QStringLiteral("Bare"));
        m_store->theme().setTheme(bare);
        QCOMPARE(accents.size(), 1);
        QCOMPARE(h->accent(), QColor(Qt::white));
        QCOMPARE(h->palette().color(QPalette::Highlight), QColor(Qt::white));
        QVERIFY(qobject_cast<QGraphicsDropShadowEffect*>(h->content()->parentWidget()->graphicsEffect()));
        QVERIFY(!h->border()->isVisibleTo(h.get()));
        QVERIFY(h->isDark());

        Theme paper = themes.at(4);
        QCOMPARE(paper.name, QStringLiteral("Paper"));
        paper.opacity = 0.5;
        m_store->theme().setTheme(paper);
        QVERIFY(!h->content()->parentWidget()->graphicsEffect());
        QVERIFY(h->border()->isVisibleTo(h.get()));
        QVERIFY(!h->isDark());
        QVERIFY(h->palette().color(QPalette::WindowText).lightness() < 60);
        // Two separate effects are in play. The container's shadow is gone with the new theme,
        // while the host itself now carries one, because its opacity is 0.5.
        QVERIFY(h->graphicsEffect()); // drawn at half opacity
        // Which font stands behind "serif" depends on the machine, so the expected family is
        // resolved in the same way and compared, not written down by name.
        QCOMPARE(QFontInfo(h->font()).family(), QFontInfo([] {
                     QFont f;
                     f.setFamilies({QStringLiteral("serif")});
                     f.setStyleHint(QFont::Serif);
                     return f;
                 }()).family());
        // One signal for each of the two theme changes, and the last one carries the new accent as
        // its first argument.
        QCOMPARE(accents.size(), 2);
        QCOMPARE(accents.last().first().value<QColor>(), QColor(0xE8, 0x59, 0x0C));

        // A widget's own material wins over the theme's.
        model->setText(QStringLiteral("material"), QStringLiteral("clear"));
        QCOMPARE(h->appearance().material, MaterialStyle::clear);
        QVERIFY(!h->border()->isVisibleTo(h.get()));
    }

    void contentComesFromTheFactory()
    {
        QColor given;
        // Stands in for the real content factory and records what the host passes to it. The
        // object name carries the model's id, which proves that content() is the very widget made
        // here and not a placeholder.
        ChromeHooks::current().makeContent = [&](const WidgetModelPtr& m, const QColor& accent,
                                                 QWidget* parent) -> QWidget* {
            given = accent;
            auto* w = new QWidget(parent);
            w->setObjectName(QStringLiteral("content of ") + m->id().toString());
            return w;
        };
        const WidgetModelPtr model = add(WidgetKind::clock);
        auto h = host(model);
        QCOMPARE(h->content()->objectName(), QStringLiteral("content of ") + model->id().toString());
        QCOMPARE(given, QColor(0x0A, 0x84, 0xFF));
        QCOMPARE(WidgetHost::of(h->content()), h.get());
        // Padded by the theme's padding.
        QCOMPARE(h->content()->parentWidget()->geometry(), h->rect().adjusted(14, 14, -14, -14));

        // A factory may decline by returning null, and the host must still have some content. The
        // kind is web, which has no padding, so this container covers the whole host.
        ChromeHooks::current().makeContent = [](const WidgetModelPtr&, const QColor&, QWidget*) {
            return static_cast<QWidget*>(nullptr);
        };
        auto fallback = host(add(WidgetKind::web));
        QVERIFY(fallback->content()); // the placeholder
        QCOMPARE(fallback->content()->parentWidget()->geometry(), fallback->rect());
    }

    // ---- context menu ----

    void menuItems()
    {
        const WidgetModelPtr model = add(WidgetKind::label, {{"text", "Focus."}});
        WidgetContextMenu menu(model, *m_store);
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
        QCOMPARE(texts, (QStringList{"Configure Focus.…", "Edit Layout", "—", "Float Above Windows",
                                     "Lock Position", "Arrange", "Duplicate", "Hide", "—",
                                     "Remove Widget", "—", "Quit Tessaly"}));
        QStringList arrange;
        for (QAction* a : menu.arrangeMenu()->actions())
            arrange << (a->isSeparator() ? QStringLiteral("—") : a->text());
        QCOMPARE(arrange, (QStringList{"Bring to Front", "Send to Back", "—", "Show on All Displays",
                                       "Click Through", "Hide in Screen Sharing"}));

        m_store->edit().setEditing(true);
        // A menu takes its texts from the state at the time it is built, so a new one is made
        // after each change of edit mode or title.
        WidgetContextMenu editing(model, *m_store);
        QVERIFY(editing.action(QStringLiteral("Done Editing Layout")));
        editing.action(QStringLiteral("Done Editing Layout"))->trigger();
        QVERIFY(!m_store->edit().isEditing());
        WidgetContextMenu again(model, *m_store);
        again.action(QStringLiteral("Edit Layout"))->trigger();
        QVERIFY(m_store->edit().isEditing());
        m_store->edit().setEditing(false);

        // The first entry is named after the label's text until a title is set; then the title
        // wins.
        model->setText(QStringLiteral("title"), QStringLiteral("Desk"));
        WidgetContextMenu titled(model, *m_store);
        QVERIFY(titled.action(QStringLiteral("Configure Desk…")));
    }

    // Ties each visible entry to the configuration key it switches, which is also the key that
    // ends up in the saved widget.
    void menuToggles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("float") << "Float Above Windows" << "floating";
        QTest::newRow("lock") << "Lock Position" << "locked";
        QTest::newRow("all displays") << "Show on All Displays" << "allDisplays";
        QTest::newRow("click through") << "Click Through" << "clickThrough";
        QTest::newRow("private") << "Hide in Screen Sharing" << "private";
    }

    void menuToggles()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        // Starting from a string under the same key checks two things: a value of the wrong type
        // reads as unchecked, and the first toggle replaces it with a real true.
        const WidgetModelPtr model = add(WidgetKind::clock, {{key, "yes"}}); // another type: false
        {
            WidgetContextMenu menu(model, *m_store);
            QAction* toggle = menu.action(text);
            QVERIFY(toggle && toggle->isCheckable());
            QVERIFY(!toggle->isChecked());
            const ConfigMap before = model->config();
            toggle->trigger();
            QCOMPARE(model->config().value(key).toBool(), std::optional(true));
            // Comparing the whole map and not just the one value shows that a toggle leaves the
            // rest of the configuration untouched.
            ConfigMap expected = before;
            expected.insert(key, ConfigValue(true));
            QCOMPARE(model->config(), expected); // exactly that key changed
        }
        WidgetContextMenu menu(model, *m_store);
        QVERIFY(menu.action(text)->isChecked());
        menu.action(text)->trigger();
        QCOMPARE(model->config().value(key).toBool(), std::optional(false));
        QVERIFY(m_store->hasPendingSave());
    }

    // The front is the highest layer in use plus one, the back the lowest minus one, with the
    // widget itself counted in. Alone at 0 it goes to 0 + 1 = 1 and then to 1 - 1 = 0. With others
    // at 5 and -3 it goes to 6 and then to -4. The fallback of -99 would show that no layer was
    // written.
    void arrange()
    {
        const WidgetModelPtr only = add(WidgetKind::clock);
        WidgetContextMenu(only, *m_store).action(QStringLiteral("Bring to Front"))->trigger();
        QCOMPARE(only->number(QStringLiteral("layer"), -99), 1.0);
        WidgetContextMenu(only, *m_store).action(QStringLiteral("Send to Back"))->trigger();
        QCOMPARE(only->number(QStringLiteral("layer"), -99), 0.0);

        const WidgetModelPtr top = add(WidgetKind::notes, {{"layer", 5}});
        const WidgetModelPtr bottom = add(WidgetKind::todo, {{"layer", -3}});
        WidgetContextMenu(only, *m_store).action(QStringLiteral("Bring to Front"))->trigger();
        QCOMPARE(only->number(QStringLiteral("layer"), -99), 6.0);
        WidgetContextMenu(only, *m_store).action(QStringLiteral("Send to Back"))->trigger();
        QCOMPARE(only->number(QStringLiteral("layer"), -99), -4.0);
        Q_UNUSED(top);
        Q_UNUSED(bottom);

        // The window manager's own operations, when the composition root hands them in.
        int called = 0;
        // A hook replaces the built-in step and does not add to it: the callback runs once and the
        // layer stays at -4.
        ChromeHooks::current().bringToFront = [&](WidgetModel& m) {
            QCOMPARE(&m, only.get());
            ++called;
        };
        WidgetContextMenu(only, *m_store).action(QStringLiteral("Bring to Front"))->trigger();
        QCOMPARE(called, 1);
        QCOMPARE(only->number(QStringLiteral("layer"), -99), -4.0);
    }

    void menuButtons()
    {
        const WidgetModelPtr model = add(WidgetKind::clock);
        std::optional<QString> section;
        QUuid widget;
        WidgetContextMenu(model, *m_store).action(QStringLiteral("Configure Clock…"))->trigger();
        QVERIFY(!section); // no Studio yet: nothing happens
        ChromeHooks::current().openStudio = [&](std::optional<QString> s, QUuid w) {
            section = s;
            widget = w;
        };
        WidgetContextMenu(model, *m_store).action(QStringLiteral("Configure Clock…"))->trigger();
        QCOMPARE(section, std::optional(QStringLiteral("desktop")));
        QCOMPARE(widget, model->id());

        // The menu is a temporary, destroyed at the end of this statement, while the copy appears
        // only once the event loop runs. The deferred work therefore must not depend on the menu
        // still being there.
        WidgetContextMenu(model, *m_store).action(QStringLiteral("Duplicate"))->trigger();
        QCOMPARE(m_store->widgets().size(), 1); // on the next turn
        QTRY_COMPARE(m_store->widgets().size(), 2);

        WidgetContextMenu(model, *m_store).action(QStringLiteral("Hide"))->trigger();
        QTRY_VERIFY(model->hidden());

        WidgetContextMenu(model, *m_store).action(QStringLiteral("Remove Widget"))->trigger();
        QTRY_COMPARE(m_store->widgets().size(), 1);
        // The store no longer knows the model, but the shared pointer keeps it alive, so a menu
        // can still be built on it for the Quit entry below.
        QVERIFY(!m_store->model(model->id()));

        bool quit = false;
        ChromeHooks::current().quit = [&] { quit = true; };
        WidgetContextMenu(model, *m_store).action(QStringLiteral("Quit Tessaly"))->trigger();
        QTRY_VERIFY(quit);
    }

    void controlClickOrRightClickOpensTheMenu()
    {
        const WidgetModelPtr model = add(WidgetKind::clock);
        auto h = host(model);
        QVERIFY(!h->findChild<WidgetContextMenu*>());
        // Control-click on a drag region (here the edit overlay's) is passed on as a menu request.
        m_store->edit().setEditing(true);
        // The position is the middle of the overlay in a 240 by 160 host. The menu is looked up
        // right after the click, so it has to be opened while the event is being handled and not
        // on a later turn.
        QTest::mouseClick(h->editOverlay()->moveRegion(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(120, 80));
        auto* menu = h->findChild<WidgetContextMenu*>();
        QVERIFY(menu);
        QVERIFY(menu->action(QStringLiteral("Done Editing Layout")));
        menu->close();
        // Closing deletes the menu with some delay, hence the polling. It must be gone before the
        // second half, or findChild() there could find this one again.
        QTRY_VERIFY(!h->findChild<WidgetContextMenu*>()); // deleted on close
        m_store->edit().setEditing(false);

        // A content view without a menu of its own leaves the request to the host.
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(30, 30), h->mapToGlobal(QPoint(30, 30)));
        // Qt passes a context menu event that a widget ignores on to its parent, and so on up to
        // the host. The entry "Edit Layout" shows that this is a new menu, built after edit mode
        // ended.
        QApplication::sendEvent(h->content(), &request);
        QVERIFY(h->findChild<WidgetContextMenu*>());
        QVERIFY(h->findChild<WidgetContextMenu*>()->action(QStringLiteral("Edit Layout")));
    }

    // ---- title ----

    void widgetTitle()
    {
        WidgetTitle title(QStringLiteral("Up next"), QStringLiteral("calendar"));
        QCOMPARE(title.shownText(), QStringLiteral("UP NEXT"));
        // The width with a symbol is kept so that taking the symbol away can be measured: more
        // than 12 pixels have to go, so its space is given up as well as its picture.
        const QSize withSymbol = title.sizeHint();
        title.setSymbol(std::nullopt);
        QVERIFY(title.sizeHint().width() < withSymbol.width() - 12);
        // Without an accent of its own the title uses the palette's Highlight, the role in which a
        // host hands its accent down. Once setAccent() has been called, that colour wins.
        QPalette p = title.palette();
        p.setColor(QPalette::Highlight, QColor(1, 2, 3));
        title.setPalette(p);
        QCOMPARE(title.accent(), QColor(1, 2, 3));
        title.setAccent(Qt::red);
        QCOMPARE(title.accent(), QColor(Qt::red));
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestChrome)
#include "tst_chrome.moc"
