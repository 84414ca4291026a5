// What a layer panel's buffer holds after a part of the widget is drawn again: the same as a
// drawing of the whole widget, whatever part changed.
#include "WidgetSurface.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

class TestLayerSurfaceDrawing final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aRedrawnPartLandsInPlace_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("scale 1") << 1;
        QTest::newRow("scale 2") << 2;
    }
    void aRedrawnPartLandsInPlace()
    {
        QFETCH(int, scale);
        QWidget panel;
        panel.setAttribute(Qt::WA_DontShowOnScreen);
        panel.resize(240, 160);
        panel.setStyleSheet("background: #ddd");
        auto* layout = new QVBoxLayout(&panel);
        layout->setContentsMargins(40, 30, 20, 20);
        auto* heading = new QLabel("Documents");
        auto* value = new QLabel("12:00");
        value->setStyleSheet("background: #246; color: white; font-size: 24px");
        layout->addWidget(heading);
        layout->addWidget(value);
        panel.show();
        QCoreApplication::processEvents();
        const auto buffer = [&] {
            QImage image(panel.size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::red);
            return image;
        };
        QImage incremental = buffer();
        WidgetSurface::drawRegion(incremental, &panel, QRegion(panel.rect()));
        // The value changes: only its rectangle is drawn again, as a paint event would say.
        value->setText("12:01");
        const QRegion changed(QRect(value->mapTo(&panel, QPoint()), value->size()));
        QVERIFY(changed.boundingRect().topLeft() != QPoint());
        WidgetSurface::drawRegion(incremental, &panel, changed);

        QImage whole = buffer();
        WidgetSurface::drawRegion(whole, &panel, QRegion(panel.rect()));
        QCOMPARE(incremental, whole);
    }
};

QTEST_MAIN(TestLayerSurfaceDrawing)
#include "tst_layersurfacedrawing.moc"
