/*
 * Checks the date type that stores a day count since 1899-12-30 as a double, and the span type
 * that goes with it. Table-driven tests cover splitting into fields, building from fields,
 * formatting and parsing, and a round trip joins the last two. The recurring difficulty is that
 * dates before the epoch keep their time of day as a positive amount in the fraction, so the raw
 * doubles do not run in time order there. The last fixture changes the TZ variable and restores
 * it.
 */
#include "platform/base/OleDateTime.h"
#include "Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace
{

constexpr const char16_t* kStamp = u"%Y-%m-%d %H:%M:%S";

// Day numbers since 1899-12-30, worked out with a separate calendar tool.
constexpr double k20160301 = 42430.0;
// 305 days after 2016-03-01, which is day 61 of a leap year with 366 days.
constexpr double k20161231 = 42735.0;
constexpr double k01000101 = -657434.0;
constexpr double k99991231 = 2958465.0;
constexpr double k18000615 = -36357.0;
constexpr double kSecond = 1.0 / 86400.0;

struct SplitCase
{
    double date;
    const char16_t* expected;
};

// For a negative date the whole part selects the day and the size of the fraction gives the time.
// -1.25 is day -1, 1899-12-29, plus a quarter day, so 06:00. -0.25 has whole part 0 and therefore
// means the same moment as 0.25.
const SplitCase kSplits[] = {
    {0.0, u"1899-12-30 00:00:00"},
    {-1.25, u"1899-12-29 06:00:00"},
    {1.5, u"1899-12-31 12:00:00"},
    {-0.25, u"1899-12-30 06:00:00"},
    {42430.520891, u"2016-03-01 12:30:05"}, // 12:30:04.98 rounds up
    {k20160301 + 0.4999 * kSecond, u"2016-03-01 00:00:00"},
    {k20160301 + 0.5001 * kSecond, u"2016-03-01 00:00:01"},
    {k20161231 + 86399.6 * kSecond, u"2017-01-01 00:00:00"}, // across midnight and the year end
    {-1.0 - 86399.9 * kSecond, u"1899-12-30 00:00:00"},      // before 1899 the time counts forward
    {k18000615 - (13 * 3600 + 14 * 60 + 15) * kSecond, u"1800-06-15 13:14:15"},
    {k01000101, u"0100-01-01 00:00:00"},
    {k99991231 + 86399 * kSecond, u"9999-12-31 23:59:59"},
};

TEST(OleDateTime, SplitsIntoFieldsRoundingToTheNearestSecond)
{
    for (const SplitCase& c : kSplits)
    {
        const COleDateTime d(c.date);
        EXPECT_EQ(d.GetStatus(), COleDateTime::valid) << c.date;
        EXPECT_EQ(d.Format(kStamp), c.expected) << c.date;
    }
}

TEST(OleDateTime, FieldAccessorsAndNames)
{
    const COleDateTime d(42430.520891);
    EXPECT_EQ(d.GetYear(), 2016);
    EXPECT_EQ(d.GetMonth(), 3);
    EXPECT_EQ(d.GetDay(), 1);
    EXPECT_EQ(d.GetHour(), 12);
    EXPECT_EQ(d.GetMinute(), 30);
    EXPECT_EQ(d.GetSecond(), 5);
    EXPECT_EQ(d.GetDayOfWeek(), 3); // Tuesday
    // 31 days of January, 29 of February and 1 of March.
    EXPECT_EQ(d.GetDayOfYear(), 61);
    // The # flag drops the leading zero of the day, and hour 12 is PM, while midnight further down
    // shows as 12 AM.
    EXPECT_EQ(d.Format(u"%a %A %b %B %j %y %I %p %#d %%"), u"Tue Tuesday Mar March 061 16 12 PM 1 %");
    EXPECT_EQ(COleDateTime(0.0).GetDayOfWeek(), 7); // Saturday
    EXPECT_EQ(COleDateTime(1.0).GetDayOfWeek(), 1);
    EXPECT_EQ(COleDateTime(k18000615).Format(u"%A %I %p"), u"Sunday 12 AM");
}

// Fields in the order SetDateTime takes them, and whether they form a date it accepts.
struct FieldsCase
{
    int y, mo, d, h, mi, s;
    bool valid;
};

// Years run from 100 to 9999. 1900 is no leap year, being divisible by 100 but not by 400, whereas
// 2000 is one. Hour 24, minute 60 and second 60 are refused instead of carrying over.
const FieldsCase kFields[] = {
    {100, 1, 1, 0, 0, 0, true},    {9999, 12, 31, 23, 59, 59, true}, {99, 12, 31, 23, 59, 59, false},
    {10000, 1, 1, 0, 0, 0, false}, {2021, 13, 1, 0, 0, 0, false},    {2021, 0, 1, 0, 0, 0, false},
    {2021, 2, 30, 0, 0, 0, false}, {2019, 2, 29, 0, 0, 0, false},    {2020, 2, 29, 0, 0, 0, true},
    {1900, 2, 29, 0, 0, 0, false}, {2000, 2, 29, 0, 0, 0, true},     {2021, 4, 31, 0, 0, 0, false},
    {2021, 1, 0, 0, 0, 0, false},  {2021, 1, 1, 24, 0, 0, false},    {2021, 1, 1, 0, 60, 0, false},
    {2021, 1, 1, 0, 0, 60, false}, {2021, 1, 1, -1, 0, 0, false},
};

TEST(OleDateTime, ConstructionFromFieldsChecksThem)
{
    for (const FieldsCase& c : kFields)
    {
        COleDateTime d;
        const int result = d.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // SetDateTime returns 0 on success, and the status has to agree with that result.
        EXPECT_EQ(result == 0, c.valid) << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
        EXPECT_EQ(d.GetStatus(), c.valid ? COleDateTime::valid : COleDateTime::invalid);
    }
    EXPECT_EQ(COleDateTime(100, 1, 1, 0, 0, 0).m_dt, k01000101);
    // Day -1 with a quarter day gives -1.25, not -0.75, because the fraction is taken away from a
    // negative day number.
    EXPECT_EQ(COleDateTime(1899, 12, 29, 6, 0, 0).m_dt, -1.25);
}

TEST(OleDateTime, DoublesOutsideTheYearsAreInvalid)
{
    // The third value still lies within 9999-12-31, but its 86399.6 seconds round up to midnight
    // of year 10000, so the range has to be checked after rounding. NaN and infinity must be
    // caught as well.
    for (const double date :
         {k01000101 - 1.0, k99991231 + 1.0, k99991231 + 86399.6 * kSecond, std::nan(""), HUGE_VAL})
    {
        const COleDateTime d(date);
        EXPECT_EQ(d.GetStatus(), COleDateTime::invalid) << date;
        // Field accessors return -1 when there is no valid date.
        EXPECT_EQ(d.GetYear(), -1);
    }
}

TEST(OleDateTime, InvalidAndNullFormatting)
{
    COleDateTime d(2.0);
    d.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(d.Format(kStamp), u"Invalid DateTime");
    d.SetStatus(COleDateTime::null);
    EXPECT_EQ(d.Format(kStamp), u"");
    COleDateTime outOfRange;
    // Writing m_dt directly leaves the status alone, so Format has to check the range itself.
    outOfRange.m_dt = 1e12; // a valid status on a date no calendar holds
    EXPECT_EQ(outOfRange.Format(kStamp), u"Invalid DateTime");
}

TEST(OleDateTime, FormatThenParseGivesTheSameValue)
{
    const FieldsCase stamps[] = {
        {2016, 3, 1, 12, 30, 5, true},   {1899, 12, 30, 0, 0, 0, true}, {1899, 12, 29, 6, 0, 0, true},
        {1800, 6, 15, 13, 14, 15, true}, {100, 1, 1, 0, 0, 1, true},    {9999, 12, 31, 23, 59, 59, true},
        {2024, 2, 29, 23, 59, 59, true},
    };
    for (const FieldsCase& c : stamps)
    {
        const COleDateTime original(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // The short format loses the time, so only its text can be compared. The full stamp must
        // bring back exactly the same double, which also covers negative dates and both ends of
        // the range.
        for (const char16_t* format : {kStamp, u"%Y-%m-%d"})
        {
            const CString text = original.Format(format);
            COleDateTime parsed;
            ASSERT_TRUE(parsed.ParseDateTime(text)) << text.ToUtf8();
            EXPECT_EQ(parsed.Format(format), text);
            // This compares pointers, which works because the list holds kStamp itself.
            if (format == kStamp)
            {
                EXPECT_EQ(parsed.m_dt, original.m_dt) << text.ToUtf8();
            }
        }
    }
    // A stored date with a fraction of a second comes back as the second it shows.
    COleDateTime parsed;
    ASSERT_TRUE(parsed.ParseDateTime(COleDateTime(42430.520891).Format(kStamp)));
    EXPECT_EQ(parsed, COleDateTime(2016, 3, 1, 12, 30, 5));
}

TEST(OleDateTime, ParseRefusesWhatItCannotRead)
{
    for (const char16_t* text : {u"", u"2016-13-01", u"2016-02-30 00:00:00", u"2016-03-01 24:00:00",
                                 u"2016-03-01x", u"2016/03/01", u"yesterday", u"2016-03-01 12"})
    {
        // Starting from a valid date shows that a failed parse marks the object invalid and does
        // not leave the old status in place.
        COleDateTime d(5.0);
        EXPECT_FALSE(d.ParseDateTime(text)) << CString(text).ToUtf8();
        EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
    }
    COleDateTime t;
    // A time alone is accepted, with blanks around it, and lands on day 0.
    ASSERT_TRUE(t.ParseDateTime(u" 06:30 "));
    EXPECT_EQ(t.Format(kStamp), u"1899-12-30 06:30:00");
}

TEST(OleDateTimeSpan, ArithmeticIsLinearAcrossTheEpoch)
{
    const COleDateTime before(-1.25); // 1899-12-29 06:00
    const COleDateTime after(0.25);   // 1899-12-30 06:00
    // Subtraction first puts both dates on a straight time line: -1.25 becomes -1 + 0.25 = -0.75,
    // and 0.25 - (-0.75) is 1. Subtracting the raw doubles would give 1.5.
    EXPECT_EQ((after - before).m_span, 1.0);
    EXPECT_EQ((before - after).m_span, -1.0);
    EXPECT_EQ((before + COleDateTimeSpan(1.0)).m_dt, 0.25);
    EXPECT_EQ((after - COleDateTimeSpan(0.5)).m_dt, -1.75); // 1899-12-29 18:00
    EXPECT_EQ((after - COleDateTimeSpan(0.5)).Format(kStamp), u"1899-12-29 18:00:00");
    EXPECT_TRUE(before < after);
    EXPECT_TRUE(COleDateTime(-1.75) > COleDateTime(-1.25)); // later in the day, though a smaller double
    EXPECT_EQ((COleDateTime(1.0) - COleDateTime(1.0)).m_span, 0.0);

    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    // An invalid operand makes the result invalid, for differences and for sums.
    EXPECT_EQ((after - invalid).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ((invalid + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
}

TEST(OleDateTimeSpan, WholeUnitsRoundHalfASecondAwayFromZero)
{
    const COleDateTimeSpan span(1, 12, 30, 45);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 12);
    EXPECT_EQ(span.GetMinutes(), 30);
    EXPECT_EQ(span.GetSeconds(), 45);
    // GetHours gives what is left after whole days, while the total counts the days too and drops
    // the part hour: 24 + 12 = 36, not 36.51.
    EXPECT_EQ(span.GetTotalHours(), 36.0);
    EXPECT_EQ(span.GetTotalMinutes(), 36.0 * 60 + 30);
    // Half a second is added before cutting: 59.6 becomes 60.1 and gives 60, 59.4 becomes 59.9 and
    // gives 59. Negative spans mirror this.
    EXPECT_EQ(COleDateTimeSpan(59.6 * kSecond).GetTotalSeconds(), 60.0);
    EXPECT_EQ(COleDateTimeSpan(59.4 * kSecond).GetTotalSeconds(), 59.0);
    EXPECT_EQ(COleDateTimeSpan(-59.6 * kSecond).GetTotalSeconds(), -60.0);
    EXPECT_EQ(COleDateTimeSpan(1.0 - 0.4 * kSecond).GetTotalDays(), 1.0);
    // The remainder keeps the sign of the span.
    EXPECT_EQ(COleDateTimeSpan(-1.5).GetHours(), -12);
}

// Saves TZ before each test and restores it afterwards, since the variable and the C library's
// zone data are shared by the whole process.
class LocalTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz)
            m_tz = tz;
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps the zone it has read, so tzset is needed after each change to TZ.
        tzset();
    }
    static double MinutesFromUtcNow(const char* tz)
    {
        setenv("TZ", tz, 1);
        tzset();
        // Unix time counts from 1970-01-01, which is day 25569 here. Both dates lie after the
        // epoch, so the plain difference of the doubles is correct, and 1440 turns days into
        // minutes.
        const double utc = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
        return (COleDateTime::GetCurrentTime().m_dt - utc) * 1440.0;
    }

private:
    bool m_hadTz = false;
    std::string m_tz;
};

TEST_F(LocalTime, CurrentTimeFollowsTheTimeZone)
{
    EXPECT_NEAR(MinutesFromUtcNow("UTC0"), 0.0, 0.5);
    // POSIX zone strings count west as positive, hence the minus sign. Half a minute of tolerance
    // covers the time between the two clock readings.
    EXPECT_NEAR(MinutesFromUtcNow("ABC-2"), 120.0, 0.5); // two hours east of UTC
    EXPECT_EQ(COleDateTime::GetCurrentTime().GetStatus(), COleDateTime::valid);
}

} // namespace
