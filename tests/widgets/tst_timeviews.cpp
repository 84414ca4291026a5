// Time without waste: each time-driven view is driven by a ticker the test controls, and its
// paint events are counted. A clock without seconds paints once a minute, a countdown when its
// minutes change, progress when a percent or a bar's pixel length changes; stopped or finished
// views take no ticks at all, and a covered or hidden view holds no ticker.
#include "Ticker.h"
#include "TimeTestModel.h"
#include "WidgetTicks.h"
#include "calendar/CalendarView.h"
#include "clock/ClockView.h"
#include "countdown/CountdownView.h"
#include "progress/ProgressView.h"
#include "quote/QuoteView.h"
#include "stopwatch/StopwatchView.h"
#include "timer/FocusTimer.h"
#include "timer/TimerView.h"

#include <QSignalSpy>
#include <QTest>

namespace {

/// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

/// Lets every pending update be painted.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

/// Emits one tick per second from `from` for `seconds` seconds, letting paints happen after
/// each, as the shared ticker would.
void drive(Ticker& ticker, const QDateTime& from, int seconds)
{
    for (int i = 0; i < seconds; ++i) {
        Q_EMIT ticker.nowChanged(from.addSecs(i));
        settle();
    }
}

bool showAndWait(QWidget& view)
{
    view.resize(232, 172);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return false;
    settle();
    return true;
}

} // namespace

class TestTimeViews final : public QObject {
    Q_OBJECT

    // A paused ticker never fires on its own: only the test's ticks arrive.
    std::unique_ptr<Ticker> m_ticker;

private Q_SLOTS:
    void init()
    {
        m_ticker = std::make_unique<Ticker>();
        m_ticker->setPaused(true);
    }

    void clockPaints_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<int>("paints");
        // 150 ticks from 10:00:00 cross two minute boundaries (10:01, 10:02); the first tick
        // moves the face from the real time to the test's.
        QTest::newRow("digital, minutes") << "digital" << false << 3;
        QTest::newRow("analog, minutes") << "analog" << false << 3;
        QTest::newRow("stacked, minutes") << "stacked" << false << 3;
        QTest::newRow("digital, seconds") << "digital" << true << 150;
        QTest::newRow("analog, seconds") << "analog" << true << 150;
    }

    void clockPaints()
    {
        QFETCH(QString, style);
        QFETCH(bool, seconds);
        QFETCH(int, paints);
        auto model = timeTestModel(WidgetKind::clock, {{"style", style}, {"seconds", seconds}});
        ClockView view(model, Qt::blue, *m_ticker, nullptr);
        QVERIFY(showAndWait(view));
        QVERIFY(view.ticks()->isActive());
        PaintCounter counter(&view);
        const QDateTime base(QDate(2030, 5, 4), QTime(10, 0, 0));
        drive(*m_ticker, base, 150);
        QCOMPARE(counter.count, paints);
        QCOMPARE(view.now(), seconds ? base.addSecs(149) : base.addSecs(120));
    }

    // Covered (the model not visible) or hidden: the ticker is released and ticks draw nothing.
    void clockOffScreen()
    {
        auto model = timeTestModel(WidgetKind::clock, {{"seconds", true}});
        ClockView view(model, Qt::blue, *m_ticker, nullptr);
        QVERIFY(showAndWait(view));
        QCOMPARE(m_ticker->refs(), 1);
        model->setVisible(false);
        QVERIFY(!view.ticks()->isActive());
        QCOMPARE(m_ticker->refs(), 0);
        PaintCounter counter(&view);
        drive(*m_ticker, QDateTime(QDate(2030, 5, 4), QTime(10, 0, 0)), 5);
        QCOMPARE(counter.count, 0);
        model->setVisible(true);
        QCOMPARE(m_ticker->refs(), 1);
        view.hide();
        QCOMPARE(m_ticker->refs(), 0);
    }

    void countdownPaints()
    {
        const QDateTime base(QDate(2030, 5, 4), QTime(10, 0, 0));
        const double target = double(base.addSecs(10 * 60 + 30).toSecsSinceEpoch());
        auto model = timeTestModel(WidgetKind::countdown, {{"target", target}});
        CountdownView view(model, Qt::blue, *m_ticker, nullptr);
        QVERIFY(showAndWait(view));
        PaintCounter counter(&view);
        // The first tick jumps from the real time to 10 min 30 s before the target; then the
        // minutes change at +31, +91, +151, +211 and +271 seconds.
        drive(*m_ticker, base, 300);
        QCOMPARE(counter.count, 6);
        QVERIFY(view.ticks()->isActive());
        // Once the target has come, the countdown takes no more ticks.
        drive(*m_ticker, base.addSecs(10 * 60 + 29), 2);
        QVERIFY(view.shown().reached);
        QVERIFY(!view.ticks()->isWanted());
        QCOMPARE(m_ticker->refs(), 0);
        // A new target in the future starts them again.
        model->setNumber(QStringLiteral("target"),
                         double(QDateTime::currentSecsSinceEpoch() + 3600));
        QVERIFY(view.ticks()->isActive());
        QVERIFY(!view.shown().reached);
    }

    void progressPaints()
    {
        auto model = timeTestModel(WidgetKind::progress);
        ProgressView view(model, Qt::blue, *m_ticker, nullptr);
        QVERIFY(showAndWait(view));
        PaintCounter counter(&view);
        // Ten minutes at 232 points: the day's bar gains a pixel every 372 s and its percent
        // every 864 s, the week's every 2607 s; so at most the jump from the real time plus
        // two changes paint, not 600 ticks.
        const QDateTime base(QDate(2030, 5, 4), QTime(10, 0, 0));
        drive(*m_ticker, base, 600);
        QVERIFY2(counter.count >= 1 && counter.count <= 3,
                 qPrintable(QString::number(counter.count)));
        const int before = counter.count;
        drive(*m_ticker, base.addSecs(599), 1); // the same moment again: nothing new
        QCOMPARE(counter.count, before);
    }

    // The calendar and the quote repaint when the date changes, not every second.
    void dayViewsPaints()
    {
        auto calendarModel = timeTestModel(WidgetKind::calendar);
        CalendarView calendar(calendarModel, Qt::blue, *m_ticker, nullptr);
        auto quoteModel = timeTestModel(WidgetKind::quote, {{"quotes", QStringList{"a", "b"}}});
        QuoteView quote(quoteModel, Qt::blue, *m_ticker, nullptr);
        QVERIFY(showAndWait(calendar));
        QVERIFY(showAndWait(quote));
        PaintCounter calendarPaints(&calendar);
        PaintCounter quotePaints(&quote);
        const QString before = quote.entry();
        const QDateTime lateToday(QDate::currentDate(), QTime(23, 59, 0));
        drive(*m_ticker, lateToday, 120);
        QCOMPARE(calendarPaints.count, 1);
        QCOMPARE(quotePaints.count, 1);
        QCOMPARE(calendar.today(), QDate::currentDate().addDays(1));
        QVERIFY(quote.entry() != before); // two quotes: the next day shows the other
    }

    void stopwatchTicksOnlyWhileRunning()
    {
        auto model = timeTestModel(WidgetKind::stopwatch);
        StopwatchView view(model, Qt::blue, *m_ticker, nullptr);
        QVERIFY(showAndWait(view));
        QVERIFY(!view.ticks()->isWanted());
        QCOMPARE(m_ticker->refs(), 0);
        QVERIFY(!view.isAnimating());

        PaintCounter counter(&view);
        view.startStop();
        QVERIFY(view.ticks()->isActive());
        QVERIFY(view.isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(counter.count >= 5, 5000); // hundredths move on their own
        view.lapReset();
        view.lapReset();
        QCOMPARE(view.stopwatch().laps().size(), 2);
        QVERIFY(view.stopwatch().laps().at(0) >= view.stopwatch().laps().at(1));

        // Covered while running: the redraws stop; uncovered: they start again.
        model->setVisible(false);
        QVERIFY(!view.ticks()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!view.isAnimating(), 2000);
        settle();
        const int covered = counter.count;
        QTest::qWait(200);
        QCOMPARE(counter.count, covered);
        model->setVisible(true);
        QVERIFY(view.isAnimating());

        view.startStop(); // stop
        QVERIFY(!view.isAnimating());
        QVERIFY(!view.ticks()->isWanted());
        QCOMPARE(m_ticker->refs(), 0);
        settle();
        const int stopped = counter.count;
        QTest::qWait(200);
        QCOMPARE(counter.count, stopped);
        const double elapsed = view.stopwatch().elapsed(1e9);
        QVERIFY(elapsed > 0);
        view.lapReset(); // reset
        QVERIFY(view.stopwatch().laps().isEmpty());
        QCOMPARE(view.stopwatch().elapsed(1e9), 0.0);
    }

    void timerRunsAndFinishes()
    {
        auto model = timeTestModel(WidgetKind::timer, {{"minutes", 5}, {"title", "Tea"}});
        TimerView view(model, Qt::blue, *m_ticker, nullptr);
        QVERIFY(showAndWait(view));
        QVERIFY(!view.ticks()->isWanted()); // stopped: no ticks
        QCOMPARE(m_ticker->refs(), 0);
        QCOMPARE(view.shownText(), QStringLiteral("05:00"));

        view.playPause();
        QVERIFY(FocusTimer::isRunning(model->config()));
        QVERIFY(view.ticks()->isActive());
        const double endsAt = FocusTimer::endsAt(model->config());
        const QDateTime end = QDateTime::fromMSecsSinceEpoch(qint64(endsAt * 1000));

        // One paint per second while the seconds change.
        PaintCounter counter(&view);
        drive(*m_ticker, end.addSecs(-10), 5);
        QCOMPARE(counter.count, 5);
        QCOMPARE(view.shownText(), QStringLiteral("00:06"));

        QSignalSpy finished(&view, &TimerView::finished);
        drive(*m_ticker, end.addSecs(-5), 6);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!model->config().contains(QStringLiteral("endsAt")));
        QVERIFY(!view.ticks()->isWanted());
        QCOMPARE(view.shownText(), QStringLiteral("05:00"));
    }

    // A timer whose end passed while the program was closed finishes at its first tick.
    void timerEndedWhileClosed()
    {
        const double past = double(QDateTime::currentSecsSinceEpoch() - 3600);
        auto model = timeTestModel(WidgetKind::timer, {{"endsAt", past}});
        TimerView view(model, Qt::blue, *m_ticker, nullptr);
        QSignalSpy finished(&view, &TimerView::finished);
        QVERIFY(showAndWait(view));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!FocusTimer::isRunning(model->config()));
    }

    // Covered, a running timer still ends on time: the end is a deadline, not a tick.
    void timerEndsWhileCovered()
    {
        auto model = timeTestModel(WidgetKind::timer, {{"minutes", 1}});
        TimerView view(model, Qt::blue, *m_ticker, nullptr);
        QVERIFY(showAndWait(view));
        QSignalSpy finished(&view, &TimerView::finished);
        model->setVisible(false);
        ConfigMap config = model->config();
        config.insert(QStringLiteral("endsAt"),
                      double(QDateTime::currentMSecsSinceEpoch() + 800) / 1000.0);
        model->setConfig(config);
        QVERIFY(!view.ticks()->isActive());
        QCOMPARE(m_ticker->refs(), 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!FocusTimer::isRunning(model->config()));
    }

    void timerPauseKeepsWhatIsLeft()
    {
        auto model = timeTestModel(WidgetKind::timer, {{"minutes", 25}});
        TimerView view(model, Qt::blue, *m_ticker, nullptr);
        QVERIFY(showAndWait(view));
        view.playPause();
        view.playPause();
        QVERIFY(!view.ticks()->isWanted());
        const double left = model->number(QStringLiteral("pausedLeft"), 0);
        QVERIFY(left > 1490 && left <= 1500);
        view.setLength(90); // a length change stops and shows the new length
        QCOMPARE(view.shownText(), QStringLiteral("1:30:00"));
        QVERIFY(!model->config().contains(QStringLiteral("pausedLeft")));
    }
};

QTEST_MAIN(TestTimeViews)
#include "tst_timeviews.moc"
