// The month grid: week starts, paging across years, month lengths and leap years; and the
// view's chevrons and "Today" button under real mouse clicks.
#include "Ticker.h"
#include "TimeTestModel.h"
#include "calendar/CalendarMonth.h"
#include "calendar/CalendarView.h"

#include <QTest>

class TestCalendarMonth final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void grid_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<bool>("mondayFirst");
        QTest::addColumn<QDate>("gridStart");
        QTest::addColumn<int>("daysOfMonth");
        // 1 February 2026 is a Sunday.
        QTest::newRow("Sunday start, Monday first: six days back")
            << QDate(2026, 2, 1) << true << QDate(2026, 1, 26) << 28;
        QTest::newRow("Sunday start, Sunday first: none back")
            << QDate(2026, 2, 1) << false << QDate(2026, 2, 1) << 28;
        // 1 June 2026 is a Monday.
        QTest::newRow("Monday start, Monday first")
            << QDate(2026, 6, 1) << true << QDate(2026, 6, 1) << 30;
        // The grid reaches back one day to Sunday 31 May.
        QTest::newRow("Monday start, Sunday first")
            << QDate(2026, 6, 1) << false << QDate(2026, 5, 31) << 30;
        // 1 February 2028 is a Tuesday, so the grid opens one day earlier.
        QTest::newRow("leap February") << QDate(2028, 2, 1) << true << QDate(2028, 1, 31) << 29;
        // 2100 divides by 100 but not by 400, so February has 28 days. It begins on a Monday and
        // fills exactly four weeks, yet grid() still expects 42 cells.
        QTest::newRow("century, not leap") << QDate(2100, 2, 1) << true << QDate(2100, 2, 1) << 28;
        // 1 August 2026 is a Saturday: five leading days and 31 of the month make 36, one more
        // than five weeks hold.
        QTest::newRow("31 days needing six weeks")
            << QDate(2026, 8, 1) << true << QDate(2026, 7, 27) << 31;
    }

    void grid()
    {
        QFETCH(QDate, first);
        QFETCH(bool, mondayFirst);
        QFETCH(QDate, gridStart);
        QFETCH(int, daysOfMonth);
        const QList<QDate> days = CalendarMonth::grid(first, mondayFirst ? Qt::Monday : Qt::Sunday);
        // Six weeks of seven days whatever the month, so the grid keeps its size when paging.
        QCOMPARE(days.size(), 42);
        QCOMPARE(days.first(), gridStart);
        // QDate numbers the weekdays from 1 for Monday to 7 for Sunday.
        QCOMPARE(days.first().dayOfWeek(), mondayFirst ? 1 : 7);
        for (int i = 1; i < days.size(); ++i)
            QCOMPARE(days.at(i - 1).daysTo(days.at(i)), 1);
        const auto inMonth = std::count_if(days.begin(), days.end(), [&](const QDate& d) {
            return d.month() == first.month() && d.year() == first.year();
        });
        QCOMPARE(int(inMonth), daysOfMonth);
    }

    void paging_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QDate>("first");
        QTest::newRow("current") << QDate(2026, 12, 15) << 0 << QDate(2026, 12, 1);
        QTest::newRow("into next year") << QDate(2026, 12, 15) << 1 << QDate(2027, 1, 1);
        // Twelve months back from January 2026 is January 2025; the thirteenth crosses another
        // year to December 2024.
        QTest::newRow("back a year") << QDate(2026, 1, 31) << -13 << QDate(2024, 12, 1);
        // February has no 31st, so the day must not carry over into the month arithmetic; the
        // result is the 1st.
        QTest::newRow("from the 31st") << QDate(2026, 1, 31) << 1 << QDate(2026, 2, 1);
    }

    void paging()
    {
        QFETCH(QDate, today);
        QFETCH(int, offset);
        QFETCH(QDate, first);
        QCOMPARE(CalendarMonth::shownMonth(today, offset), first);
    }

    void texts()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(CalendarMonth::header(QDate(2028, 2, 1), us), QStringLiteral("February 2028"));
        // Plain digits for the year, no grouping.
        QCOMPARE(CalendarMonth::header(QDate(2026, 1, 1), QLocale(QLocale::German)),
                 QStringLiteral("Januar 2026"));
        QCOMPARE(CalendarMonth::weekdaySymbols(us, Qt::Monday),
                 (QStringList{"M", "T", "W", "T", "F", "S", "S"}));
        QCOMPARE(CalendarMonth::weekdaySymbols(us, Qt::Sunday).first(), QStringLiteral("S"));
        // The leading "S" could be Saturday as well; the "M" after it shows that the week starts
        // on Sunday.
        QCOMPARE(CalendarMonth::weekdaySymbols(us, Qt::Sunday).at(1), QStringLiteral("M"));
        QVERIFY(!CalendarMonth::mondayFirstByDefault(us));
        QVERIFY(CalendarMonth::mondayFirstByDefault(QLocale(QLocale::German, QLocale::Germany)));
    }

    // Two months ahead shows "Today"; pressing it returns to the current month and hides it.
    void pagingWithClicks()
    {
        Ticker ticker;
        // Paused, so that no tick changes the view while the test clicks.
        ticker.setPaused(true);
        auto model = timeTestModel(WidgetKind::calendar);
        CalendarView view(model, QColor(Qt::blue), ticker, nullptr);
        view.resize(222, 202);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // An empty rectangle means the button is not there. The retry waits for a real one, as its
        // centre is where the click goes.
        QTRY_VERIFY(!view.nextButton().isEmpty());
        QVERIFY(view.todayButton().isEmpty());
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(&view, Qt::LeftButton, {}, view.nextButton().center().toPoint());
            QTRY_COMPARE(view.monthOffset(), i + 1);
        }
        QTRY_VERIFY(!view.todayButton().isEmpty());
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.todayButton().center().toPoint());
        // The offset has to change with the click itself, while the button's rectangle is given
        // time to become empty.
        QCOMPARE(view.monthOffset(), 0);
        QTRY_VERIFY(view.todayButton().isEmpty());
        // Paging goes below zero, into the months before the current one.
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.previousButton().center().toPoint());
        QCOMPARE(view.monthOffset(), -1);
    }
};

QTEST_MAIN(TestCalendarMonth)
#include "tst_calendarmonth.moc"
