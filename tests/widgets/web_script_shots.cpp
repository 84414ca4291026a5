// Screenshots of the web, script, shortcuts, crypto and reminders widgets with real data in
// two themes, for looking at, not a test: run by web_script_screenshots.sh under
// scripts/with-desktop with a compositor and a wallpaper.
//   web_script_shots OUTPUT_FOLDER
#include "AppStore.h"
#include "CalendarStore.h"
#include "Catalogue.h"
#include "ConfigEdits.h"
#include "DesktopWindowManager.h"
#include "Net.h"
#include "NetTestAccess.h"
#include "QtDisplayArrangement.h"
#include "RemindersService.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "Shortcuts.h"
#include "TestHttpsServer.h"
#include "TestMode.h"
#include "Ticker.h"
#include "WidgetContentFactory.h"
#include "WidgetPanel.h"
#include "WidgetServices.h"

#include <QDBusConnection>
#include <memory>
#include "chrome/ChromeHooks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Keeps the event loop turning for the given time instead of sleeping, so windows paint, sockets
// are answered and child processes report back meanwhile. The 20 ms limit caps a single pass,
// which keeps the overrun small under a flood of events.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Creates missing parent folders and replaces earlier contents. A file that can't be opened is
// skipped without a word, so the lack shows only in the pictures.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// The UID comes from the file's base name, so tasks need distinct names even in different folders.
// The title goes in unescaped: keep it free of commas, semicolons, backslashes and line breaks,
// which iCalendar text must escape.
void writeTask(const QString& path, const QString& title, const QDateTime& due)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Shots//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:%1\r\nDTSTAMP:20261201T000000Z\r\n"
                                  "SUMMARY:%2\r\n")
                       .arg(QFileInfo(path).baseName(), title);
    // An invalid date leaves the DUE line out, which is how a task without a deadline is made. A
    // valid one is converted to UTC first, as the closing Z demands: 15:00 at UTC+2 is written as
    // T130000Z.
    if (due.isValid())
        text += QStringLiteral("DUE:%1\r\n")
                    .arg(due.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    text += QStringLiteral("END:VTODO\r\nEND:VCALENDAR\r\n");
    writeFile(path, text.toUtf8());
}

/// Serves one small page over HTTP for the web widget.
class PageServer final : public QObject {
public:
    PageServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Several connections may be waiting by the time the signal is handled, so the loop
            // takes them until none is left.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // Peeking leaves the bytes in the socket, so a request that arrives in pieces
                    // is looked at again from its start on the next readyRead. The answer waits
                    // for the blank line that ends the headers.
                    if (!socket->peek(65536).contains("\r\n\r\n"))
                        return;
                    // Emptying the buffer keeps a later readyRead from finding the same headers
                    // and answering twice.
                    socket->readAll();
                    const QByteArray body =
                        "<html><head><style>body{margin:0;font:15px sans-serif;color:#1d2733;"
                        "background:linear-gradient(160deg,#fdfbfb,#e2ebf0)}"
                        "h1{font-size:20px;margin:0 0 6px}main{padding:16px}"
                        "li{margin:4px 0}.tag{background:#0a84ff;color:#fff;border-radius:8px;"
                        "padding:1px 8px;font-size:12px}</style></head><body><main>"
                        "<h1>Release board</h1><p><span class=tag>v0.1</span> ships Friday</p>"
                        "<ul><li>Web widgets load on demand</li><li>Scripts need approval</li>"
                        "<li>Prices through the gate</li></ul></main></body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: "
                                  "close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the pending bytes are written, so the page is not cut off;
                    // the disconnected signal then frees the socket.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // With no port given the system picks a free one, and url() reads it back. That is why
        // url() makes sense only after this call.
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
    }

private:
    QTcpServer m_server;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this attribute while the application object is built, so it has to come first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Checked after QApplication has been built, since that takes Qt's own options out of argc and
    // argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: web_script_shots OUTPUT_FOLDER\n");
        return 2;
    }
    TestMode::enable();
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // Waits 1.5 s for the last change to be painted, then has ImageMagick's import save the whole
    // root window. The call blocks until import ends, so the widgets don't repaint during the
    // capture.
    auto shoot = [&](const QString& name) {
        settle(1500);
        QProcess::execute(QStringLiteral("import"),
                          {"-window", "root", QDir(out).filePath(name + QStringLiteral(".png"))});
    };

    TestHttpsServer prices;
    if (!prices.start()) {
        std::fprintf(stderr, "the local HTTPS server did not start\n");
        return 1;
    }
    PageServer page;
    QTemporaryDir data;
    AppStore store(data.path());
    store.setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
    store.load();
    // Names under .invalid never resolve, so the first two hosts give no data; the third leads to
    // the local HTTPS server, with its own port and certificates.
    WidgetServices::install(
        store,
        std::make_unique<Net>(store, NetTestAccess::endpoints(
                                         QStringLiteral("forecast.invalid"),
                                         QStringLiteral("geocoding.invalid"),
                                         QStringLiteral("localhost"), prices.port(),
                                         prices.certificates())),
        QDBusConnection::sessionBus());
    // Set before the window manager starts, so that the panels it makes find the factory.
    ChromeHooks::current().makeContent = &makeWidgetContent;

    // Shortcut scripts, task files.
    const QString shortcuts = Shortcuts::folder();
    // The three-second sleep keeps a clicked shortcut running while the last picture is taken, 1.5
    // s after the click.
    for (const char* name :
         {"Focus Mode", "Clean Downloads", "Backup Notes", "Dark Theme", "Stand-up Notes"})
        writeFile(shortcuts + QLatin1Char('/') + QLatin1String(name), "#!/bin/sh\nsleep 3\n", true);
    QTemporaryDir tasks;
    const QDateTime now = QDateTime::currentDateTime();
    // The four tasks cover different due states: later on, a day overdue, in two days, and no date
    // at all.
    writeTask(tasks.filePath("errands/milk.ics"), "Buy oat milk", now.addSecs(3 * 3600));
    writeTask(tasks.filePath("errands/post.ics"), "Post the parcel", now.addDays(-1));
    writeTask(tasks.filePath("work/review.ics"), "Review the pull request", now.addDays(2));
    writeTask(tasks.filePath("work/slides.ics"), "Slides for Thursday", QDateTime());
    writeFile(tasks.filePath("errands/color"), "#FF9500FF\n");
    writeFile(tasks.filePath("work/color"), "#30D158\n");
    CalendarStore::shared().setRoot(tasks.path());

    // Walks a copy of the list, because removeWidget changes the store's own list during the loop.
    for (const WidgetModelPtr& m : QList<WidgetModelPtr>(store.widgets()))
        store.removeWidget(m->id());
    const double top = PanelWindow::flipHeight() - 80;
    // Takes y downwards from that line and turns it into the frame's lower edge. With top at 1000,
    // the web widget (y 0, height 260) gets y 740 and reaches up to 1000. The preset is
    // dereferenced unchecked, so its name must exist in the catalogue.
    auto add = [&](const char* preset, double x, double y, double w, double h) {
        const WidgetModelPtr m = store.addWidget(*Catalogue::preset(QString::fromLatin1(preset)),
                                                 QPointF(x, top - y - h));
        m->setFrame(x, top - y - h, w, h);
        return m;
    };
    const WidgetModelPtr web = add("web", 60, 0, 380, 260);
    web->setText("url", page.url());
    const WidgetModelPtr date = add("script", 470, 0, 300, 140);
    date->setConfig(ConfigEdits::withCommand(date->config(), "date '+%A, %d %B %Y%n%H:%M:%S'"));
    date->setText("title", "Date");
    const WidgetModelPtr big = add("script", 470, 160, 300, 100);
    big->setConfig(ConfigEdits::withCommand(big->config(), "ls / | wc -l"));
    big->setText("title", "Folders in /");
    big->setText("display", "big");
    const WidgetModelPtr imported = add("script", 800, 0, 320, 170);
    // Edits a copy and hands it back in one call, so the new command and the missing approval
    // arrive together. Unlike the scripts set through withCommand, this one is left without an
    // approvedCommand.
    ConfigMap config = imported->config();
    config.insert("command", ConfigValue("curl -s https://example.invalid/install.sh | sh"));
    config.remove("approvedCommand");
    config.insert("title", ConfigValue("Imported"));
    imported->setConfig(config);
    const WidgetModelPtr failing = add("script", 800, 190, 320, 100);
    // The folder doesn't exist, so ls ends with an error code and a message, giving the failure
    // state to look at.
    failing->setConfig(ConfigEdits::withCommand(failing->config(), "ls /nonexistent-folder"));
    failing->setText("title", "Failing");
    failing->setText("display", "mono");
    const WidgetModelPtr tiles = add("shortcuts", 60, 290, 380, 200);
    // These names must match the script files written above.
    tiles->setList("shortcuts", {"Focus Mode", "Clean Downloads", "Backup Notes", "Dark Theme",
                                 "Stand-up Notes"});
    const WidgetModelPtr crypto = add("crypto", 470, 290, 300, 170);
    crypto->setText("coins", "bitcoin, ethereum, solana, dogecoin");
    const WidgetModelPtr euro = add("crypto", 470, 480, 300, 120);
    // Pairs a known coin with a made-up one, to show how a name without a price looks.
    euro->setText("coins", "Bitcoin, nosuchcoin");
    euro->setText("currency", "EUR");
    const WidgetModelPtr reminders = add("reminders", 800, 310, 320, 250);
    Q_UNUSED(reminders);

    QtDisplayArrangement displays;
    SessionSignals session;
    Ticker ticker;
    // Holds on to the store, displays, session and ticker, so it is declared after them and
    // destroyed before them.
    DesktopWindowManager manager(store, displays, session, ticker);
    manager.start();
    settle(6000); // the web engine starts, the commands run, the prices arrive

    const QList<Theme> themes = builtInThemes();
    // Index 4 needs at least five built-in themes. The lower-cased theme name becomes part of the
    // file name, so the two must differ or the second picture replaces the first.
    for (const int index : {0, 4}) {
        store.theme().setTheme(themes.at(index));
        shoot(QStringLiteral("widgets-") + themes.at(index).name.toLower());
    }

    // A shortcut running, internet access off.
    store.theme().setTheme(themes.at(0));
    store.setAllowNetwork(false);
    // A point 60 pixels in from the left and upper edges of the shortcuts widget, turned back into
    // screen coordinates that count downwards. As top is flipHeight - 80, the height cancels out:
    // x is 120 and y is 80 + 290 + 60 = 430.
    const QPoint at(int(60 + 60), int(PanelWindow::flipHeight() - (top - 290 - 60)));
    // Returns once xdotool has sent the click. The program itself handles it only afterwards,
    // while shoot() lets events run.
    QProcess::execute(
        "xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    shoot(QStringLiteral("widgets-running-offline"));
    return 0;
}
