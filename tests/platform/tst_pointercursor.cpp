// The cursor image over a layer panel: the shape the widget under the pointer asks for, and a
// name for it that the installed cursor themes hold.
#include "PointerCursor.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestPointerCursor final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shapeAt()
    {
        QWidget window;
        window.setFixedSize(200, 300);
        auto* text = new QPlainTextEdit(&window);
        text->setGeometry(0, 0, 200, 100);
        auto* button = new QPushButton(u"go"_qs, &window);
        button->setGeometry(0, 100, 200, 50);
        button->setCursor(Qt::PointingHandCursor);
        auto* grip = new QWidget(&window);
        grip->setGeometry(0, 150, 200, 100);
        grip->setCursor(Qt::SizeFDiagCursor);
        auto* off = new QLabel(u"off"_qs, grip);
        off->setGeometry(0, 0, 100, 50);
        off->setCursor(Qt::ForbiddenCursor);
        off->setEnabled(false);
        auto* plain = new QLabel(u"plain"_qs, grip);
        plain->setGeometry(100, 0, 100, 50);
        // Shown, as a layer panel's window is (never mapped): hidden children are found by none.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();

        struct Row {
            QPoint at;
            Qt::CursorShape shape;
        };
        const Row rows[] = {
            {{50, 50}, Qt::IBeamCursor},          // a text area's viewport
            {{50, 120}, Qt::PointingHandCursor},  // a button that set one
            {{150, 170}, Qt::SizeFDiagCursor},    // a label inherits its parent's
            {{50, 170}, Qt::SizeFDiagCursor},     // a disabled widget shows its parent's
            {{50, 280}, Qt::ArrowCursor},         // the window's own
        };
        for (const Row& row : rows)
            QCOMPARE(PointerCursor::shapeAt(&window, row.at), row.shape);

        // An override (a drag in progress) wins everywhere.
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
        const Qt::CursorShape overridden = PointerCursor::shapeAt(&window, {50, 50});
        QGuiApplication::restoreOverrideCursor();
        QCOMPARE(overridden, Qt::ClosedHandCursor);
    }

    void namesInThemes_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("shape");
        // The shapes this program sets, in the cursor themes the system installs.
        const Qt::CursorShape shapes[] = {Qt::ArrowCursor,       Qt::IBeamCursor,
                                          Qt::PointingHandCursor, Qt::OpenHandCursor,
                                          Qt::ClosedHandCursor,   Qt::SizeFDiagCursor};
        for (const char* theme : {"Adwaita", "breeze_cursors"}) {
            for (Qt::CursorShape shape : shapes)
                QTest::addRow("%s %d", theme, int(shape)) << QString::fromLatin1(theme)
                                                          << int(shape);
        }
    }

    void namesInThemes()
    {
        QFETCH(QString, theme);
        QFETCH(int, shape);
        const QString folder = u"/usr/share/icons/"_qs + theme + u"/cursors/"_qs;
        if (!QFile::exists(folder))
            QSKIP("theme not installed");
        const QByteArrayList names = PointerCursor::names(Qt::CursorShape(shape));
        QVERIFY(!names.isEmpty());
        // The first name the theme holds is the one shown; the arrow only for the arrow.
        QByteArray found;
        for (const QByteArray& name : names) {
            if (QFile::exists(folder + QString::fromLatin1(name))) {
                found = name;
                break;
            }
        }
        QVERIFY2(!found.isEmpty(), names.join(' ').constData());
        QCOMPARE(found == "left_ptr", shape == Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestPointerCursor)
#include "tst_pointercursor.moc"
