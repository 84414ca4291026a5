// The toolkit's floor for an always-present desktop display: six frameless labels, each
// updated once a second, and nothing else. bench/idle.sh measures it beside Tessaly, so what
// Tessaly costs above what any Qt Widgets program with six windows costs shows on its own.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QLabel>> labels;
    for (int i = 0; i < 6; ++i) {
        auto label = std::make_unique<QLabel>();
        label->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::Tool);
        label->setGeometry(40 + (i % 3) * 320, 60 + (i / 3) * 240, 300, 200);
        label->setAlignment(Qt::AlignCenter);
        label->show();
        labels.push_back(std::move(label));
    }
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&labels] {
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setText(QStringLiteral("%1\n%2").arg(i + 1).arg(now));
    });
    tick.start(1000);
    Q_EMIT tick.timeout({});
    return app.exec();
}
