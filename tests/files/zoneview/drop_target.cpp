// A window of the test's own that takes file drags the way another program would (XDND) and
// writes the `text/uri-list` it received to a file. Not a test by itself: e2e_zonedrag.sh runs it.
//   drop_target OUTPUT_FILE X Y WIDTH HEIGHT
#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

#include <cstdio>

class DropTarget final : public QWidget {
public:
    explicit DropTarget(QString output) : m_output(std::move(output))
    {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("tessaly drop target"));
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        // Copy, as a file manager dropping onto another disk would: the original must stay.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void dropEvent(QDropEvent* event) override
    {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        QFile file(m_output + QStringLiteral(".part"));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(event->mimeData()->data(QStringLiteral("text/uri-list")));
            file.write("\n--gnome--\n");
            file.write(event->mimeData()->data(QStringLiteral("x-special/gnome-copied-files")));
            file.close();
            file.rename(m_output);
        }
        m_dropped = true;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_dropped ? QColor(60, 160, 90) : QColor(70, 70, 80));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, m_dropped ? "received" : "drop here");
    }

private:
    QString m_output;
    bool m_dropped = false;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: drop_target OUTPUT X Y WIDTH HEIGHT\n");
        return 2;
    }
    DropTarget target(QString::fromLocal8Bit(argv[1]));
    target.setGeometry(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    target.show();
    return app.exec();
}
