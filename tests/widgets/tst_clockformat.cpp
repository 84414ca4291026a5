// The clock's texts and hands: 12/24-hour time, seconds, time zones (including an unknown one),
// locales with other separators, the date line without its year, and the faces' digit groups.
#include "clock/ClockFormat.h"
#include "clock/ClockView.h"

#include <QRegularExpression>
#include <QTest>

#include <dlfcn.h>

namespace {
// Raised by pcre2_compile_16 below and read by timeTextCompilesNoPattern(), which looks at
// differences because the count covers the whole process.
int compiledPatterns = 0;
} // namespace

// Counts the patterns this process compiles (Qt's regular expressions compile through PCRE2),
// then compiles with the real library.
extern "C" void* pcre2_compile_16(const void* pattern, size_t length, uint32_t options, int* error,
                                  size_t* offset, void* context)
{
    using Compile = void* (*)(const void*, size_t, uint32_t, int*, size_t*, void*);
    // Defined in the executable, this function takes the place of the library's when Qt looks the
    // symbol up. RTLD_NEXT finds the next definition in search order, the library's own; a default
    // lookup could return this function and recurse forever. Being static, the pointer is looked
    // up once.
    static const auto real = reinterpret_cast<Compile>(dlsym(RTLD_NEXT, "pcre2_compile_16"));
    ++compiledPatterns;
    return real(pattern, length, options, error, offset, context);
}

namespace {
// Moments are given in UTC, so the expected texts do not depend on the machine's time zone.
QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}
} // namespace

class TestClockFormat final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timeText_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("use24h");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("marker");
        const QDateTime evening = utc(2026, 6, 1, 19, 5, 7); // 21:05:07 in Berlin (summer)
        QTest::newRow("12 h with seconds") << evening << "Europe/Berlin"
                                           << "en_US" << false << true << "9:05:07"
                                           << "PM";
        QTest::newRow("24 h with seconds") << evening << "Europe/Berlin"
                                           << "en_US" << true << true << "21:05:07"
                                           << "";
        QTest::newRow("24 h minutes") << evening << "Europe/Berlin"
                                      << "en_US" << true << false << "21:05"
                                      << "";
        QTest::newRow("12 h minutes") << evening << "Europe/Berlin"
                                      << "en_US" << false << false << "9:05"
                                      << "PM";
        // Tokyo is nine hours ahead: 19:05 becomes 04:05 the next day. The 24-hour form pads the
        // hour to two digits; the 12-hour row below expects "4:05".
        QTest::newRow("Tokyo from Europe") << evening << "Asia/Tokyo"
                                           << "en_US" << true << false << "04:05"
                                           << "";
        QTest::newRow("Tokyo morning, 12 h") << evening << "Asia/Tokyo"
                                             << "en_US" << false << false << "4:05"
                                             << "AM";
        // Hour 0 must read 12 with AM, and hour 12 must stay 12 with PM in the next row; a bare
        // hour % 12 would give 0 for both.
        QTest::newRow("midnight on a 12 h clock") << utc(2026, 1, 1, 0, 0, 0) << "UTC"
                                                  << "en_US" << false << false << "12:00"
                                                  << "AM";
        QTest::newRow("noon on a 12 h clock") << utc(2026, 1, 1, 12, 0, 0) << "UTC"
                                              << "en_US" << false << false << "12:00"
                                              << "PM";
        // New York is at UTC-5 until 07:00 UTC on this day and at UTC-4 from then on, so 06:59:59
        // UTC is 01:59:59 and the next second 03:00:00. No local time with hour 02 exists.
        QTest::newRow("New York before the spring change")
            << utc(2026, 3, 8, 6, 59, 59) << "America/New_York"
            << "en_US" << true << true << "01:59:59"
            << "";
        QTest::newRow("New York one second later") << utc(2026, 3, 8, 7, 0, 0) << "America/New_York"
                                                   << "en_US" << true << true << "03:00:00"
                                                   << "";
        // The clocks went back at 01:00 UTC, so 02:30 occurs twice: at 00:30 UTC with UTC+2 and
        // here at 01:30 UTC with UTC+1.
        QTest::newRow("Berlin autumn change, second 02:30")
            << utc(2026, 10, 25, 1, 30, 0) << "Europe/Berlin"
            << "en_US" << true << false << "02:30"
            << "";
        QTest::newRow("last second of the year") << utc(2026, 12, 31, 23, 59, 59) << "UTC"
                                                 << "de_DE" << true << true << "23:59:59"
                                                 << "";
        // Helsinki is three hours ahead in summer, and Finnish puts a dot between hours and
        // minutes.
        QTest::newRow("Finnish separator") << evening << "Europe/Helsinki"
                                           << "fi_FI" << true << false << "22.05"
                                           << "";
    }

    void timeText()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, zone);
        QFETCH(QString, locale);
        QFETCH(bool, use24h);
        QFETCH(bool, seconds);
        QFETCH(QString, digits);
        QFETCH(QString, marker);
        const QTimeZone tz = ClockFormat::zone(zone);
        const QLocale loc(locale);
        QCOMPARE(ClockFormat::timeText(moment, tz, use24h, seconds, loc), digits);
        QCOMPARE(use24h ? QString() : ClockFormat::marker(moment, tz, loc), marker);
    }

    // A tick formats the time once a second: it must not build and JIT-compile a pattern (the
    // pattern engine's compiler then stays resident for nothing).
    void timeTextCompilesNoPattern()
    {
        const int before = compiledPatterns;
        // QRegularExpression compiles only when first needed, and isValid() forces it. Without
        // this control, a wrapper that Qt never reached would leave the count at zero and the test
        // would pass for nothing.
        QVERIFY(QRegularExpression(QStringLiteral("x+")).isValid());
        QCOMPARE(compiledPatterns, before + 1); // the count sees Qt's compilations
        for (const char* name : {"en_US", "fi_FI", "de_DE", "ja_JP"}) {
            const QLocale locale(QString::fromLatin1(name));
            ClockFormat::timeText(utc(2026, 6, 1, 19, 5, 7), QTimeZone::utc(), true, true, locale);
            ClockFormat::timeSeparator(locale);
        }
        QCOMPARE(compiledPatterns, before + 1);
    }

    void zones_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("system");
        QTest::newRow("empty is local") << "" << true;
        QTest::newRow("unknown is local") << "Mars/Olympus_Mons" << true;
        QTest::newRow("garbage is local") << "../../etc/passwd" << true;
        QTest::newRow("Tokyo") << "Asia/Tokyo" << false;
    }

    void zones()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, system);
        // Asked twice: the second answer comes from the cache and must be the same.
        for (int i = 0; i < 2; ++i) {
            const QTimeZone tz = ClockFormat::zone(identifier);
            QVERIFY(tz.isValid());
            // The fallback must equal the system zone itself; a known identifier must come back
            // unchanged as the zone's id.
            if (system)
                QCOMPARE(tz, QTimeZone::systemTimeZone());
            else
                QCOMPARE(tz.id(), identifier.toUtf8());
        }
    }

    void prefers24h_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("expected");
        QTest::newRow("US English") << "en_US" << false;
        QTest::newRow("German") << "de_DE" << true;
        // The region decides, not the language: English gives 12 hours for the US and 24 for
        // Britain.
        QTest::newRow("British English") << "en_GB" << true;
        QTest::newRow("French") << "fr_FR" << true;
    }

    void prefers24h()
    {
        QFETCH(QString, locale);
        QFETCH(bool, expected);
        QCOMPARE(ClockFormat::prefers24h(QLocale(locale)), expected);
    }

    void withoutYear_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // The comma and space before the year go with it, or the line would end in ", ".
        QTest::newRow("US") << "dddd, MMMM d, yyyy"
                            << "dddd, MMMM d";
        QTest::newRow("German") << "dddd, d. MMMM yyyy"
                                << "dddd, d. MMMM";
        // The quoted 'de' in front of the year goes, while the same word between day and month
        // stays.
        QTest::newRow("Spanish literal") << "dddd, d 'de' MMMM 'de' yyyy"
                                         << "dddd, d 'de' MMMM";
        // What follows the year belongs to it as well: the quoted suffix and the dot are removed.
        QTest::newRow("Russian suffix") << "dddd, d MMMM yyyy 'г'."
                                        << "dddd, d MMMM";
        QTest::newRow("year first") << "yyyy. MMMM d., dddd"
                                    << "MMMM d., dddd";
        // The year sign 年 is unquoted text, yet must go with yyyy, while 月 and 日 remain.
        QTest::newRow("Japanese") << "yyyy年M月d日dddd"
                                  << "M月d日dddd";
        QTest::newRow("no year") << "dddd d MMMM"
                                 << "dddd d MMMM";
    }

    void withoutYear()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(ClockFormat::withoutYear(format), expected);
    }

    void dateLine_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("expected");
        QTest::newRow("US") << "en_US"
                            << "UTC"
                            << "Tuesday, December 15";
        QTest::newRow("German") << "de_DE"
                                << "UTC"
                                << "Dienstag, 15. Dezember";
        // 23:30 UTC is already Wednesday in Tokyo.
        QTest::newRow("Tokyo's date") << "en_US"
                                      << "Asia/Tokyo"
                                      << "Wednesday, December 16";
    }

    void dateLine()
    {
        QFETCH(QString, locale);
        QFETCH(QString, zone);
        QFETCH(QString, expected);
        // One moment serves all rows, so the different weekday and date for Tokyo come from the
        // zone alone: 23:30 plus nine hours is 08:30 on the 16th.
        QCOMPARE(ClockFormat::dateLine(utc(2026, 12, 15, 23, 30, 0), ClockFormat::zone(zone),
                                       QLocale(locale)),
                 expected);
    }

    void faces()
    {
        QCOMPARE(ClockFormat::digitsOnly(QStringLiteral("9:05:07")), QStringLiteral("90507"));
        QCOMPARE(ClockFormat::flipGroups(QStringLiteral("21:05:07")),
                 (QStringList{"21", "05", "07"}));
        QCOMPARE(ClockFormat::flipGroups(QStringLiteral("22.05")), (QStringList{"22", "05"}));
        QCOMPARE(ClockView::faceOf(QStringLiteral("analog")), ClockView::Face::analog);
        QCOMPARE(ClockView::faceOf(QStringLiteral("flip")), ClockView::Face::flip);
        QCOMPARE(ClockView::faceOf(QStringLiteral("stacked")), ClockView::Face::stacked);
        // A face name that is not known, or is empty, falls back to digital rather than failing.
        QCOMPARE(ClockView::faceOf(QStringLiteral("sundial")), ClockView::Face::digital);
        QCOMPARE(ClockView::faceOf(QString()), ClockView::Face::digital);
    }

    // Each hand is a fraction of a full turn, so 3 o'clock puts the hour hand at 3 / 12 = 0.25.
    void hands_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<double>("hour");
        QTest::addColumn<double>("minute");
        QTest::addColumn<double>("second");
        QTest::newRow("3:00") << utc(2026, 1, 1, 3, 0, 0) << "UTC" << false << 0.25 << 0.0 << 0.0;
        // Smaller units move the larger hands: 30 minutes 30 seconds is 30.5 / 60, about 0.508,
        // and the hour is (3 + 0.508) / 12, about 0.292. The hour 15 counts as 3.
        QTest::newRow("15:30:30 with seconds") << utc(2026, 1, 1, 15, 30, 30) << "UTC" << true
                                               << (3 + 30.5 / 60) / 12 << 30.5 / 60 << 0.5;
        // With seconds off, the 30 seconds are left out of all three hands, so the minute hand
        // rests at exactly 0.5 until the next minute.
        QTest::newRow("seconds off keep the whole minute")
            << utc(2026, 1, 1, 15, 30, 30) << "UTC" << false << 3.5 / 12 << 0.5 << 0.0;
        // Noon must give 0.0 and not a full turn of 1.0.
        QTest::newRow("Tokyo hands") << utc(2026, 1, 1, 3, 0, 0) << "Asia/Tokyo" << false << 0.0
                                     << 0.0 << 0.0; // noon in Tokyo
    }

    void hands()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, zone);
        QFETCH(bool, seconds);
        QFETCH(double, hour);
        QFETCH(double, minute);
        QFETCH(double, second);
        const ClockFormat::Hands h = ClockFormat::hands(moment, ClockFormat::zone(zone), seconds);
        // An absolute tolerance, because several expected values are 0, where Qt's relative fuzzy
        // comparison does not work well.
        QVERIFY(qAbs(h.hour - hour) < 1e-9);
        QVERIFY(qAbs(h.minute - minute) < 1e-9);
        QVERIFY(qAbs(h.second - second) < 1e-9);
    }

    void minuteKey()
    {
        QCOMPARE(ClockFormat::minuteKey(utc(1970, 1, 1, 0, 0, 59)), 0);
        QCOMPARE(ClockFormat::minuteKey(utc(1970, 1, 1, 0, 1, 0)), 1);
        // One second before the epoch must round down to -1. Truncating towards zero would give 0,
        // the same key as the first minute after it.
        QCOMPARE(ClockFormat::minuteKey(utc(1969, 12, 31, 23, 59, 59)), -1);
    }
};

QTEST_MAIN(TestClockFormat)
#include "tst_clockformat.moc"
