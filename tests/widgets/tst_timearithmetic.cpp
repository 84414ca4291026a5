// The arithmetic of the small time widgets at their boundaries: focus timer, stopwatch and
// laps, countdown, time progress (DST days in Berlin and New York, 29 February, month ends, the
// last second of the year), the quote rotation and the battery's texts and colours.
#include "battery/BatteryText.h"
#include "countdown/CountdownMath.h"
#include "progress/TimeProgress.h"
#include "quote/DailyQuote.h"
#include "stopwatch/Stopwatch.h"
#include "timer/FocusTimer.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {
// Builds a moment from wall-clock time in a named zone. The name must be in the system's time zone
// data, otherwise the result is not a valid date and time.
QDateTime at(const char* zone, int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone));
}
// Non-finite numbers can end up in a config or a calculation, and the rows using these two show
// that they never reach the display.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
} // namespace

// The functions under test get the current moment, and where it matters the zone and the locale,
// as arguments. So nothing here waits, reads the clock or depends on the settings of the machine.
// The focus timer and the countdown work from a config map, the stopwatch keeps its own state
// between calls, and the rest turns plain values into numbers and texts. The tables hold the
// edges, and tests without a table follow a sequence of steps.
class TestTimeArithmetic final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timerText_data()
    {
        // Parts of a second are rounded up, so 00:00 appears only once the time is really over:
        // 754.2 becomes 755 = 12 × 60 + 35. Rounding comes before the choice of format, which is
        // why 3599.5 is shown as 1:00:00 and not as 60:00. Negative values count as zero.
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("full 25 minutes") << 1500.0 << "25:00";
        QTest::newRow("rounded up") << 754.2 << "12:35";
        QTest::newRow("a hair above 12:34") << 754.0000001 << "12:35";
        QTest::newRow("exactly 12:34") << 754.0 << "12:34";
        QTest::newRow("last second below an hour") << 3599.5 << "1:00:00";
        QTest::newRow("59:59") << 3599.0 << "59:59";
        QTest::newRow("90 minutes") << 5400.0 << "1:30:00";
        QTest::newRow("zero") << 0.0 << "00:00";
        QTest::newRow("negative is zero") << -5.0 << "00:00";
        QTest::newRow("a day") << 86400.0 << "24:00:00";
    }

    void timerText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(FocusTimer::text(seconds), text);
    }

    void timerRemaining_data()
    {
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<double>("now");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<bool>("running");
        // An empty map stands for 25 minutes, 1500 seconds, not running.
        QTest::newRow("defaults") << ConfigMap{} << 1000.0 << 1500.0 << false;
        // A running timer stores the moment it ends, so what is left is 1100 - 1000 = 100 and
        // survives a restart of the program.
        QTest::newRow("running") << ConfigMap{{"endsAt", 1100.0}} << 1000.0 << 100.0 << true;
        // The end has passed, yet the timer still counts as running with 0 left. isRunning() gets
        // no time and judges by the config alone, so a timer that ran out can be told from one
        // that was never started.
        QTest::newRow("ran out while closed")
            << ConfigMap{{"endsAt", 900.0}} << 1000.0 << 0.0 << true;
        QTest::newRow("paused") << ConfigMap{{"pausedLeft", 754.0}, {"minutes", 25}} << 5.0 << 754.0
                                << false;
        // A pause with nothing left is treated as no pause: 10 × 60 = 600 seconds.
        QTest::newRow("zero pause is the full length")
            << ConfigMap{{"pausedLeft", 0.0}, {"minutes", 10}} << 5.0 << 600.0 << false;
        QTest::newRow("minutes of another type")
            << ConfigMap{{"minutes", "lots"}} << 0.0 << 1500.0 << false;
        // An end that is not a finite number is ignored, and with it the running state.
        QTest::newRow("non-finite end")
            << ConfigMap{{"endsAt", notANumber}} << 0.0 << 1500.0 << false;
        // Negative minutes are raised to one minute, whereas an infinite length or one of another
        // type falls back to the default of 25.
        QTest::newRow("negative minutes") << ConfigMap{{"minutes", -3}} << 0.0 << 60.0 << false;
        QTest::newRow("infinite minutes")
            << ConfigMap{{"minutes", infinity}} << 0.0 << 1500.0 << false;
    }

    void timerRemaining()
    {
        QFETCH(ConfigMap, config);
        QFETCH(double, now);
        QFETCH(double, remaining);
        QFETCH(bool, running);
        QCOMPARE(FocusTimer::remaining(config, now), remaining);
        QCOMPARE(FocusTimer::isRunning(config), running);
    }

    // Play, pause at 12:34 left, resume from it; a length change stops and shows the length.
    void timerRun()
    {
        // toggled() and withLength() hand back a changed map, so the result of each step has to be
        // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = FocusTimer::toggled(c, 1000);
        // Started at 1000 with 1500 seconds to go, hence the end at 2500.
        QCOMPARE(c.value("endsAt").toNumber(), std::optional(2500.0));
        QVERIFY(!c.contains("pausedLeft"));
        // The moment is 1746, and 2500 - 1746 leaves 754 seconds. The end is removed as the rest
        // is stored, since the two entries exclude each other.
        c = FocusTimer::toggled(c, 1000 + 1500 - 754);
        QVERIFY(!c.contains("endsAt"));
        // While paused the time of day does not count, so an arbitrary 99999 still gives 12:34.
        QCOMPARE(FocusTimer::text(FocusTimer::remaining(c, 99999)), QStringLiteral("12:34"));
        c = FocusTimer::toggled(c, 5000);
        QCOMPARE(FocusTimer::remaining(c, 5000), 754.0);
        // The ring shows the part already used: 754 of 1500 seconds left is about 0.497. With the
        // full length left it is 0.
        QCOMPARE(FocusTimer::ringFraction(754, 25), 1 - 754.0 / 1500);
        // The timer is running here. Choosing a length has to end that run and drop the old rest,
        // or the new length would not show.
        c = FocusTimer::withLength(c, 90);
        QVERIFY(!FocusTimer::isRunning(c));
        QCOMPARE(FocusTimer::text(FocusTimer::remaining(c, 5001)), QStringLiteral("1:30:00"));
        QCOMPARE(FocusTimer::ringFraction(5400, 90), 0.0);
        QCOMPARE(FocusTimer::lengths(), (QList<int>{5, 10, 15, 25, 45, 60, 90}));
    }

    void timerNotification()
    {
        // The message is only built, not sent, so the test needs no session bus and no
        // notification appears.
        const QDBusMessage m = FocusTimer::notification(QStringLiteral("Deep work"));
        QCOMPARE(m.service(), QStringLiteral("org.freedesktop.Notifications"));
        QCOMPARE(m.member(), QStringLiteral("Notify"));
        const QList<QVariant> args = m.arguments();
        QCOMPARE(args.size(), 8);
        // The positions are fixed by the Notify call: 3 is the summary, 4 the body and 6 the map
        // of hints.
        QCOMPARE(args.at(3).toString(), QStringLiteral("Deep work finished"));
        QCOMPARE(args.at(4).toString(), QStringLiteral("Time for a break."));
        QCOMPARE(args.at(6).toMap().value("sound-name").toString(),
                 QStringLiteral("alarm-clock-elapsed"));
    }

    void stopwatchText_data()
    {
        // Hundredths are cut off, not rounded up as in the focus timer, so 1.999 reads 01.99.
        // Values such as 90061.07 have no exact binary form, and a plain cut could land one
        // hundredth too low. That one splits into 25 × 3600 + 61.07.
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("75.5") << 75.5 << "01:15.50";
        QTest::newRow("3599.99") << 3599.99 << "59:59.99";
        QTest::newRow("3600") << 3600.0 << "1:00:00.00";
        QTest::newRow("hundredths truncated") << 1.999 << "00:01.99";
        QTest::newRow("zero") << 0.0 << "00:00.00";
        QTest::newRow("a day and a bit") << 90061.07 << "25:01:01.07";
        QTest::newRow("not a number") << notANumber << "00:00.00";
    }

    void stopwatchText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(Stopwatch::text(seconds), text);
    }

    // Lap, Lap, Stop, Reset: two split laps, newest first, then none.
    void stopwatchLaps()
    {
        Stopwatch w;
        w.start(10);
        QVERIFY(w.isRunning());
        // The watch reads no clock; it gets the moment with each call, here 12.5 - 10.
        QCOMPARE(w.elapsed(12.5), 2.5);
        w.lap(12.5);
        w.lap(20);
        // A lap keeps the total time at the press: 20 - 10 = 10, and not the 7.5 seconds since the
        // lap before.
        QCOMPARE(w.laps(), (QList<double>{10, 2.5})); // splits, the newest (lap 2) on top
        w.stop(21);
        QVERIFY(!w.isRunning());
        // Stopped at 21 after a start at 10, it stays at 11 however late it is asked.
        QCOMPARE(w.elapsed(500), 11.0);
        w.start(100); // runs on from what it had
        // The 11 seconds from the first run plus one second of the second.
        QCOMPARE(w.elapsed(101), 12.0);
        w.stop(101);
        w.reset();
        QVERIFY(w.laps().isEmpty());
        QCOMPARE(w.elapsed(200), 0.0);
        w.stop(300); // stopping a stopped watch changes nothing
        QCOMPARE(w.elapsed(300), 0.0);
    }

    void countdown_data()
    {
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<bool>("reached");
        const QDateTime now = at("UTC", 2026, 12, 15, 10, 0);
        // Targets are stored as seconds since the epoch, so the rows can be written as offsets
        // from this moment.
        const double secs = double(now.toSecsSinceEpoch());
        // The extra 59 seconds are dropped; only full minutes count.
        QTest::newRow("1d 2h 3m") << ConfigMap{{"target", secs + 86400 + 7200 + 180 + 59}} << now
                                  << qint64(1) << qint64(2) << qint64(3) << false;
        QTest::newRow("past") << ConfigMap{{"target", secs - 1}} << now << qint64(0) << qint64(0)
                              << qint64(0) << true;
        QTest::newRow("far past") << ConfigMap{{"target", 1.0}} << now << qint64(0) << qint64(0)
                                  << qint64(0) << true;
        // The target itself already counts as reached, while 30 seconds before it the three
        // numbers are also zero but reached is still false. The flag is what separates the two.
        QTest::newRow("exactly now")
            << ConfigMap{{"target", secs}} << now << qint64(0) << qint64(0) << qint64(0) << true;
        QTest::newRow("seconds left show no minute")
            << ConfigMap{{"target", secs + 30}} << now << qint64(0) << qint64(0) << qint64(0)
            << false;
        // A value this large cannot become a date, so the target is held at the end of the year
        // 9999. From 10:00 that leaves 13 hours and 59 full minutes on the last day.
        QTest::newRow("far future is limited to year 9999")
            << ConfigMap{{"target", 1e300}} << now
            << qint64(QDate(2026, 12, 15).daysTo(QDate(9999, 12, 31))) << qint64(13) << qint64(59)
            << false;
        // The default is counted from the midnight that began today, not from now. At 10:00 ten
        // hours of the 30 days are gone, which leaves 29 days and 14 hours. Zero, not a number and
        // text lead to the same default.
        QTest::newRow("no target: 30 days from midnight")
            << ConfigMap{} << now << qint64(29) << qint64(14) << qint64(0) << false;
        QTest::newRow("zero target: the same")
            << ConfigMap{{"target", 0.0}} << now << qint64(29) << qint64(14) << qint64(0) << false;
        QTest::newRow("not a number: the same") << ConfigMap{{"target", notANumber}} << now
                                                << qint64(29) << qint64(14) << qint64(0) << false;
        QTest::newRow("text: the same") << ConfigMap{{"target", "soon"}} << now << qint64(29)
                                        << qint64(14) << qint64(0) << false;
    }

    void countdown()
    {
        QFETCH(ConfigMap, config);
        QFETCH(QDateTime, now);
        QFETCH(qint64, days);
        QFETCH(qint64, hours);
        QFETCH(qint64, minutes);
        QFETCH(bool, reached);
        // The zone decides which midnight the default target is counted from. A target stored as a
        // number is a fixed moment.
        const QDateTime target = CountdownMath::target(config, now, QTimeZone::utc());
        QVERIFY(target.isValid());
        const CountdownMath::Remaining r = CountdownMath::remaining(now, target);
        QCOMPARE(r.days, days);
        QCOMPARE(r.hours, hours);
        QCOMPARE(r.minutes, minutes);
        QCOMPARE(r.reached, reached);
    }

    void countdownDefaultAcrossDst()
    {
        // 30 days from a Berlin midnight in October ends at a November midnight, one hour
        // more than 30 × 24 hours away.
        const QDateTime now = at("Europe/Berlin", 2026, 10, 10, 0, 0);
        // The clocks go back between the two dates. The target must be found by calendar days,
        // since adding 30 × 86400 seconds would end at 23:00 on 8 November.
        const QDateTime target = CountdownMath::target({}, now, QTimeZone("Europe/Berlin"));
        QCOMPARE(target.toTimeZone(QTimeZone("Europe/Berlin")).date(), QDate(2026, 11, 9));
        QCOMPARE(target.toTimeZone(QTimeZone("Europe/Berlin")).time(), QTime(0, 0));
        const CountdownMath::Remaining r = CountdownMath::remaining(now, target);
        // The remaining time, in contrast, counts real hours: 721 of them are 30 days of 24 hours
        // and one more.
        QCOMPARE(r.days, 30);
        QCOMPARE(r.hours, 1);
        // The locale is given explicitly, so the text does not change with the language of the
        // machine.
        QCOMPARE(CountdownMath::dateText(QDateTime(QDate(2027, 2, 28), QTime(12, 0)),
                                         QLocale(QLocale::English, QLocale::UnitedStates)),
                 QStringLiteral("Sunday, February 28, 2027"));
    }

    void progress_data()
    {
        // Percentages are cut to whole numbers, and the locale sets the first day of the week. In
        // the Berlin row, Sunday ends a week that began on Monday: 155 of 167 hours, 92 %. In the
        // New York row, Sunday begins the week: 13 of 169 hours, 7 %.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("percents");
        // This day is a Monday, the first day of the week in this locale, so day, week and month
        // all start at 0. The year has 151 of 365 days behind it.
        QTest::newRow("first of a month at midnight")
            << at("UTC", 2026, 6, 1, 0, 0) << "UTC"
            << "en_GB" << QStringList{"Today", "This week", "June", "2026"}
            << QStringList{"0%", "0%", "0%", "41%"};
        // The spring-forward day has 23 hours: 12:00 is 11 hours in, 47.8 %.
        QTest::newRow("Berlin's 23-hour day")
            << at("Europe/Berlin", 2026, 3, 29, 12, 0) << "Europe/Berlin"
            << "de_DE" << QStringList{"Today", "This week", "März", "2026"}
            << QStringList{"47%", "92%", "91%", "23%"};
        // The fall-back day has 25 hours: 12:00 is 13 hours in, 52 %.
        QTest::newRow("New York's 25-hour day")
            << at("America/New_York", 2026, 11, 1, 12, 0) << "America/New_York"
            << "en_US" << QStringList{"Today", "This week", "November", "2026"}
            << QStringList{"52%", "7%", "1%", "83%"};
        // The leap day counts in both lengths: 28.5 of 29 days are 98 %, and 59.5 of 366 days are
        // 16 %. The day is a Tuesday in a week that starts on Sunday, so 2.5 of 7 days are over.
        QTest::newRow("29 February at noon")
            << at("UTC", 2028, 2, 29, 12, 0) << "UTC"
            << "en_US" << QStringList{"Today", "This week", "February", "2028"}
            << QStringList{"50%", "35%", "98%", "16%"};
        // One second before the end still shows 99 %, because the numbers are cut and not rounded.
        // The day is a Thursday, so almost 4 of 7 days are over.
        QTest::newRow("last second of the year")
            << at("UTC", 2026, 12, 31, 23, 59, 59) << "UTC"
            << "en_GB" << QStringList{"Today", "This week", "December", "2026"}
            << QStringList{"99%", "57%", "99%", "99%"};
        QTest::newRow("month end, 30 days")
            << at("UTC", 2026, 4, 30, 12, 0) << "UTC"
            << "en_GB" << QStringList{"Today", "This week", "April", "2026"}
            << QStringList{"50%", "50%", "98%", "32%"};
    }

    void progress()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, zone);
        QFETCH(QString, locale);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, percents);
        const QList<TimeProgress::Row> rows =
            TimeProgress::rows(now, QLocale(locale), QTimeZone(zone.toUtf8()));
        QStringList gotLabels;
        QStringList gotPercents;
        for (const TimeProgress::Row& row : rows) {
            gotLabels << row.label;
            gotPercents << TimeProgress::percentText(row.fraction);
            QVERIFY(row.fraction >= 0 && row.fraction <= 1);
        }
        // Whole lists are compared, which also fixes the number of the rows and their order: day,
        // week, month, year.
        QCOMPARE(gotLabels, labels);
        QCOMPARE(gotPercents, percents);
    }

    void progressFraction()
    {
        const QDateTime a = at("UTC", 2026, 1, 1, 0, 0);
        QCOMPARE(TimeProgress::fraction(a.addSecs(30), a, a.addSecs(60)), 0.5);
        // Start and end are equal, so a plain division would be 0 / 0; the result is defined as 0.
        QCOMPARE(TimeProgress::fraction(a, a, a), 0.0); // no interval
        // A moment before the start is held at 0 instead of giving a negative share.
        QCOMPARE(TimeProgress::fraction(a.addSecs(-5), a, a.addSecs(60)), 0.0);
        // In floating point 0.29 × 100 is slightly less than 29, so simply cutting it would show
        // 28%. 0.999 must still not become 100%.
        QCOMPARE(TimeProgress::percentText(0.29), QStringLiteral("29%"));
        QCOMPARE(TimeProgress::percentText(0.999), QStringLiteral("99%"));
        QCOMPARE(TimeProgress::percentText(1.0), QStringLiteral("100%"));
    }

    void quotes_data()
    {
        // The entry is chosen by day plus clicks, modulo the number of entries. With three entries
        // and a day divisible by three, the number of clicks is the index, and three clicks lead
        // back to the first.
        QTest::addColumn<QStringList>("configured");
        QTest::addColumn<qint64>("clicks");
        QTest::addColumn<QString>("saying");
        QTest::addColumn<QString>("author");
        // Day 739965 (see below) is 0 modulo 3.
        const QStringList three{"First|A", "  Second|B  ", "Third"};
        QTest::newRow("rotation of the day") << three << qint64(0) << "First"
                                             << "A";
        QTest::newRow("one click, trimmed") << three << qint64(1) << "Second"
                                            << "B";
        QTest::newRow("two clicks further, no author") << three << qint64(2) << "Third"
                                                       << "";
        QTest::newRow("three clicks come round") << three << qint64(3) << "First"
                                                 << "A";
        // Blank entries go before the choice is made. Otherwise the modulo would count four
        // entries and could land on an empty one.
        QTest::newRow("blank entries dropped")
            << QStringList{"", "  ", "Only|Me", "\t"} << qint64(0) << "Only"
            << "Me";
        // With nothing before the bar, the part after it moves up to be the saying, so the widget
        // does not show an author alone.
        QTest::newRow("author only piece") << QStringList{"|Nobody"} << qint64(0) << "Nobody"
                                           << "";
        // The text is split at the first bar and no further.
        QTest::newRow("second bar stays in the author") << QStringList{"a|b|c"} << qint64(0) << "a"
                                                        << "b|c";
    }

    void quotes()
    {
        QFETCH(QStringList, configured);
        QFETCH(qint64, clicks);
        QFETCH(QString, saying);
        QFETCH(QString, author);
        const qint64 day = DailyQuote::dayOrdinal(QDate(2026, 12, 15));
        // Checks the day number itself first, since the expected entries in the table rest on it.
        QCOMPARE(day, 739965);
        // The order matters: candidates() drops the blank entries, pick() chooses among what is
        // left, and split() trims the choice and separates the author.
        const DailyQuote::Parts parts =
            DailyQuote::split(DailyQuote::pick(DailyQuote::candidates(configured), day, clicks));
        QCOMPARE(parts.saying, saying);
        QCOMPARE(parts.author, author);
    }

    void quoteFallback()
    {
        // The built-in entries stand in when nothing usable is configured, so each one must have a
        // saying and an author.
        QCOMPARE(DailyQuote::builtIns().size(), 10);
        for (const QString& entry : DailyQuote::builtIns()) {
            const DailyQuote::Parts parts = DailyQuote::split(entry);
            QVERIFY(!parts.saying.isEmpty());
            QVERIFY(!parts.author.isEmpty());
        }
        QCOMPARE(DailyQuote::candidates({"", " ", "\n"}), DailyQuote::builtIns());
        QCOMPARE(DailyQuote::candidates({}), DailyQuote::builtIns());
        // Counting starts with 1 for the first day of year 1. The numbers run on across a new
        // year, so the rotation does not jump on 1 January.
        QCOMPARE(DailyQuote::dayOrdinal(QDate(1, 1, 1)), 1);
        QCOMPARE(DailyQuote::dayOrdinal(QDate(2027, 1, 1)) -
                     DailyQuote::dayOrdinal(QDate(2026, 12, 31)),
                 1);
        // Rotations far into the past still land on an entry.
        QCOMPARE(DailyQuote::pick({"a", "b", "c"}, -4, 0), QStringLiteral("c"));
    }

    void battery_data()
    {
        // Negative seconds are signals, not times: -1 means no estimate yet and -2 external power.
        // While charging, the status is "Charging" whatever the seconds say. For the colour, a
        // charge below 20 % is red even while charging, then charging is green, and otherwise the
        // accent colour is used.
        QTest::addColumn<double>("charge");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<double>("secondsLeft");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("colour");
        QTest::newRow("15 % charging is red") << 0.15 << true << -1.0 << "15%"
                                              << "Charging"
                                              << "#ff453a";
        QTest::newRow("50 % charging is green") << 0.5 << true << -1.0 << "50%"
                                                << "Charging"
                                                << "#30d158";
        // 11100 seconds are 3 × 3600 + 5 × 60. The charge of 75.4 % is cut to 75.
        QTest::newRow("discharging, accent") << 0.754 << false << 11100.0 << "75%"
                                             << "3h 5m left"
                                             << "#0000ff";
        QTest::newRow("no estimate yet") << 0.9 << false << -1.0 << "90%"
                                         << "Calculating…"
                                         << "#0000ff";
        QTest::newRow("on external power") << 1.0 << false << -2.0 << "100%"
                                           << "Plugged in"
                                           << "#0000ff";
        // Exactly 20 % is not red yet, and 59 seconds make no full minute.
        QTest::newRow("under a minute") << 0.2 << false << 59.0 << "20%"
                                        << "0h 0m left"
                                        << "#0000ff";
        // Just under the limit: the comparison uses the exact charge, and the text is cut to 19%,
        // so text and colour agree.
        QTest::newRow("19.9 % is red") << 0.199 << false << 600.0 << "19%"
                                       << "0h 10m left"
                                       << "#ff453a";
    }

    void battery()
    {
        QFETCH(double, charge);
        QFETCH(bool, charging);
        QFETCH(double, secondsLeft);
        QFETCH(QString, percent);
        QFETCH(QString, status);
        QFETCH(QString, colour);
        QCOMPARE(BatteryText::percent(charge), percent);
        QCOMPARE(BatteryText::status(charging, secondsLeft), status);
        // Pure blue is passed as the accent, a colour that neither the red nor the green case can
        // produce.
        QCOMPARE(BatteryText::colour(charge, charging, QColor(Qt::blue)).name(), colour);
    }
};

QTEST_MAIN(TestTimeArithmetic)
#include "tst_timearithmetic.moc"
