// The web widget on a real X server: the engine plugin is mapped only once a web widget
// exists, a local page renders, file pages stay empty, and a missing plugin or internet
// access switched off show why. Run by scripts/with-desktop.
#include "AppStore.h"
#include "WidgetContentFactory.h"
#include "web/WebEngineLoader.h"
#include "web/WebView.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6WebEngine");
}

/// A tiny HTTP server: "/red" and "/plain" pages, counting the requests for each path.
class PageServer final : public QObject {
public:
    PageServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_buffers[socket] += socket->readAll();
                    if (!m_buffers[socket].contains("\r\n\r\n"))
                        return;
                    const QByteArray line =
                        m_buffers[socket].left(m_buffers[socket].indexOf("\r\n"));
                    const QByteArray path = line.split(' ').value(1);
                    m_requests[path] += 1;
                    m_agents.append(m_buffers[socket]);
                    QByteArray body;
                    if (path == "/red")
                        body = "<html><body style='margin:0;background:#ff0000'>"
                               "<p>red page</p></body></html>";
                    else
                        body =
                            "<html><body style='margin:0;background:#0000ff'>plain</body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nCache-Control: "
                                  "no-store\r\nConnection: close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    int requests(const QByteArray& path) const { return m_requests.value(path); }
    QList<QByteArray> m_agents;

private:
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QByteArray, int> m_requests;
};

/// The colour the screen shows at the middle of `widget`.
QColor shownColour(QWidget* widget)
{
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    const QImage shot =
        widget->screen()->grabWindow(0, centre.x() - 2, centre.y() - 2, 4, 4).toImage();
    return shot.isNull() ? QColor() : shot.pixelColor(1, 1);
}

bool near(const QColor& a, const QColor& b)
{
    return a.isValid() && std::abs(a.red() - b.red()) < 40 &&
           std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

} // namespace

class TestWebWidget : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    std::unique_ptr<AppStore> m_store;
    PageServer m_pages;

    WidgetModelPtr make(const ConfigMap& config)
    {
        WidgetItem item;
        item.kind = WidgetKind::web;
        item.frame = {0, 0, 320, 220};
        item.config = config;
        auto model = std::make_shared<WidgetModel>(item);
        model->setStore(m_store.get());
        return model;
    }

    /// A shown top-level window holding a web view.
    std::unique_ptr<QWidget> window(const WidgetModelPtr& model, WebEngineLoader& loader,
                                    WebView** view)
    {
        auto top = std::make_unique<QWidget>();
        top->setGeometry(40, 40, 320, 220);
        *view = new WebView(model, m_store.get(), loader, top.get());
        (*view)->setGeometry(0, 0, 320, 220);
        top->show();
        return top;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_store = std::make_unique<AppStore>(m_data.path());
        m_store->load();
    }

    void firstRunLayoutMapsNoEngine()
    {
        // Every widget of the first-run layout gets its content: no web engine yet.
        QWidget host;
        int web = 0;
        for (const WidgetModelPtr& model : m_store->widgets()) {
            web += model->kind() == WidgetKind::web;
            makeWidgetContent(model, QColor(Qt::blue), &host);
        }
        QVERIFY(!m_store->widgets().isEmpty());
        QCOMPARE(web, 0);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(!engineMapped());
        QVERIFY(!WebEngineLoader::shared().attempted());
    }

    void missingOrBrokenPluginShowsWhy()
    {
        QTemporaryDir dir;
        QFile broken(dir.filePath(WebEngineLoader::fileName()));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a shared object");
        broken.close();
        struct Case {
            QStringList candidates;
            QString says;
        };
        for (const Case& c : {Case{{dir.filePath("none/tessaly-web.so")}, "not installed"},
                              Case{{broken.fileName()}, "could not be loaded"}}) {
            WebEngineLoader loader(c.candidates);
            WebView* view = nullptr;
            auto top = window(make({{"url", ConfigValue(m_pages.url("/red"))}}), loader, &view);
            QVERIFY(!view->page());
            QVERIFY2(view->notice().contains(c.says), qPrintable(view->notice()));
        }
        QVERIFY(!engineMapped());
    }

    void localPageRenders()
    {
        WebView* view = nullptr;
        auto model = make({{"url", ConfigValue(m_pages.url("/red"))}});
        auto top = window(model, WebEngineLoader::shared(), &view);
        QVERIFY2(view->page(), qPrintable(view->notice()));
        QVERIFY(engineMapped());
        bool loaded = false;
        view->page()->onLoadFinished([&loaded](bool ok) { loaded = loaded || ok; });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 60000);
        QCOMPARE(m_pages.requests("/red"), 1);
        QTRY_VERIFY2_WITH_TIMEOUT(near(shownColour(view), QColor(255, 0, 0)),
                                  qPrintable(shownColour(view).name()), 20000);

        // Zoom within a thousandth changes nothing; more is applied to the same page.
        const double before = view->page()->zoom();
        model->setNumber("zoom", before + 0.0005);
        QCOMPARE(view->page()->zoom(), before);
        model->setNumber("zoom", 0.8);
        QVERIFY(std::abs(view->page()->zoom() - 0.8) < 0.001);
        QCOMPARE(view->pagesMade(), 1);

        // A style sheet makes a new page, and it applies.
        loaded = false;
        model->setText("css", "body { background: #00ff00 !important }");
        QCOMPARE(view->pagesMade(), 2);
        view->page()->onLoadFinished([&loaded](bool ok) { loaded = loaded || ok; });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(near(shownColour(view), QColor(0, 255, 0)), 20000);

        // "refresh" 5: nothing before five minutes have passed, one reload after.
        model->setNumber("refresh", 5);
        const int served = m_pages.requests("/red");
        view->tick(view->lastLoad().addSecs(299));
        QCOMPARE(view->reloads(), 0);
        view->tick(view->lastLoad().addSecs(20 * 60));
        QCOMPARE(view->reloads(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_pages.requests("/red"), served + 1, 30000);
    }

    void mobileLayoutSendsThePhoneAgent()
    {
        WebView* view = nullptr;
        m_pages.m_agents.clear();
        auto top = window(
            make({{"url", ConfigValue(m_pages.url("/plain"))}, {"mobile", ConfigValue(true)}}),
            WebEngineLoader::shared(), &view);
        // Earlier pages' late requests (a favicon) may come in first: look at this page's own.
        const auto pageRequest = [this]() -> QByteArray {
            for (const QByteArray& request : std::as_const(m_pages.m_agents)) {
                if (request.startsWith("GET /plain "))
                    return request;
            }
            return {};
        };
        QTRY_VERIFY_WITH_TIMEOUT(!pageRequest().isEmpty(), 30000);
        QVERIFY2(pageRequest().contains("iPhone OS 18_0"), pageRequest().constData());
    }

    void fileAddressesStayEmpty()
    {
        WebView* view = nullptr;
        auto top = window(make({{"url", ConfigValue("file:///etc/hostname")}}),
                          WebEngineLoader::shared(), &view);
        QVERIFY(view->page());
        // Give it the time a local page needs to show, next to one that does.
        WebView* other = nullptr;
        auto second = window(make({{"url", ConfigValue(m_pages.url("/plain"))}}),
                             WebEngineLoader::shared(), &other);
        second->move(400, 40);
        QTRY_VERIFY_WITH_TIMEOUT(near(shownColour(other), QColor(0, 0, 255)), 30000);
        QCOMPARE(view->page()->currentUrl(), QUrl());
    }

    void networkSwitchedOffShowsWhyAndMakesNoPage()
    {
        m_store->setAllowNetwork(false);
        WebView* view = nullptr;
        auto top = window(make({{"url", ConfigValue(m_pages.url("/red"))}}),
                          WebEngineLoader::shared(), &view);
        QVERIFY(!view->page());
        QCOMPARE(view->notice(), WebView::offNotice());
        m_store->setAllowNetwork(true);
        QVERIFY(view->page());
        QCOMPARE(view->notice(), QString());
    }
};

int main(int argc, char** argv)
{
    // As the program does when the first web widget is added after start-up (and always
    // without a GPU): the engine comes later, from its plugin, with no shared GL contexts.
    QApplication app(argc, argv);
    TestWebWidget test;
    return QTest::qExec(&test, argc, argv);
}

#include "x11_webwidget.moc"
