/*
 * Checks the date axis, whose values are doubles that count days and whose ticks follow the
 * calendar, from seconds to years. The range and the span choose a unit and a step, or the test
 * sets both, and GetNextTick then leads from the first tick to the last. Tick texts and the
 * label's suffix depend on the unit, so the tests call UpdateFirstTick after they set a unit and
 * before they read them.
 */
#include "chart/ChartDateTimeAxis.h"
#include "chart/ChartAxisLabel.h"

#include "ChartTestPrint.h"

#include <gtest/gtest.h>

namespace
{

// The result counts days from 1899-12-30 with the time as a fraction, so noon is .5 and a range
// can be added to a date as a plain number.
double Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return COleDateTime(year, month, day, hour, minute, second).m_dt;
}

constexpr double Second = 1.0 / 86400;
constexpr double Minute = 1.0 / 1440;
constexpr double Hour = 1.0 / 24;

struct UnitCase
{
    double range; // days shown on a 600-pixel horizontal axis
    DateTimeUnit unit;
    int step;
};

TEST(ChartDateTimeAxis, TickUnitAndStepFollowTheRangeFromSecondsToYears)
{
    // Second, minute, hour and month steps divide the next larger unit evenly, such as 30 seconds
    // or 6 hours. An hour gets ticks 10 minutes apart, six in 600 pixels; 7300 days are about 20
    // years, with a tick every third.
    const UnitCase cases[] = {
        {20 * Second, DateTimeUnit::Second, 1},
        {40 * Second, DateTimeUnit::Second, 5},
        {60 * Second, DateTimeUnit::Second, 10},
        {3 * Minute, DateTimeUnit::Second, 30},
        {6 * Minute, DateTimeUnit::Minute, 1},
        {20 * Minute, DateTimeUnit::Minute, 2},
        {30 * Minute, DateTimeUnit::Minute, 5},
        {1 * Hour, DateTimeUnit::Minute, 10},
        {3 * Hour, DateTimeUnit::Minute, 30},
        {6 * Hour, DateTimeUnit::Hour, 1},
        {1.0, DateTimeUnit::Hour, 2},
        {2.0, DateTimeUnit::Hour, 6},
        {5.0, DateTimeUnit::Hour, 12},
        {8.0, DateTimeUnit::Day, 1},
        {10.0, DateTimeUnit::Day, 2},
        {30.0, DateTimeUnit::Day, 7},
        {100.0, DateTimeUnit::Month, 1},
        {400.0, DateTimeUnit::Month, 2},
        {1000.0, DateTimeUnit::Month, 4},
        {1500.0, DateTimeUnit::Month, 6},
        {2000.0, DateTimeUnit::Year, 1},
        {7300.0, DateTimeUnit::Year, 3},
    };
    const double start = Date(2024, 5, 1);
    for (const UnitCase& c : cases)
    {
        CChartDateTimeAxis axis;
        axis.SetSpan(0, 600);
        axis.SetMinMax(start, start + c.range);
        axis.UpdateTickStep();
        EXPECT_EQ(axis.GetTickUnit(), c.unit) << c.range;
        EXPECT_EQ(axis.GetTickStep(), c.step) << c.range;
    }
}

TEST(ChartDateTimeAxis, VerticalAxisCountsOneTickPerTwentyPixels)
{
    CChartDateTimeAxis axis;
    axis.SetHorizontal(false);
    axis.SetSpan(200, 0);
    const double start = Date(2024, 5, 1);
    axis.SetMinMax(start, start + 20.0); // 2 days a tick
    axis.UpdateTickStep();
    EXPECT_EQ(axis.GetTickUnit(), DateTimeUnit::Day);
    EXPECT_EQ(axis.GetTickStep(), 2);
}

struct BeforeCase
{
    DateTimeUnit unit;
    int step;
    double value;
    double tick;
};

TEST(ChartDateTimeAxis, TickBeforeValueCountsWholeStepsFromTheReferenceDate)
{
    // The steps count from 2000-01-01. May 2024 is month 292 after it: 292 / 4 = 73 whole steps,
    // so the tick is May itself, while 292 / 6 gives 48 steps, 288 months, and January. For years,
    // 24 / 5 gives 4 steps, hence 2020. The value from 1999 lies at -16.58 days, cut to -16, so
    // its tick comes after it.
    const BeforeCase cases[] = {
        {DateTimeUnit::Second, 10, Date(2024, 5, 1, 12, 34, 56), Date(2024, 5, 1, 12, 34, 50)},
        {DateTimeUnit::Minute, 5, Date(2024, 5, 1, 12, 34, 56), Date(2024, 5, 1, 12, 30)},
        {DateTimeUnit::Hour, 6, Date(2024, 5, 1, 13, 20), Date(2024, 5, 1, 12)},
        {DateTimeUnit::Day, 1, Date(2024, 5, 1, 13), Date(2024, 5, 1)},
        {DateTimeUnit::Day, 7, Date(2024, 5, 1, 13), Date(2024, 4, 27)}, // 8883 days = 7 x 1269
        {DateTimeUnit::Month, 4, Date(2024, 5, 17), Date(2024, 5, 1)},
        {DateTimeUnit::Month, 6, Date(2024, 5, 17), Date(2024, 1, 1)},
        {DateTimeUnit::Year, 1, Date(2024, 5, 17), Date(2024, 1, 1)},
        {DateTimeUnit::Year, 5, Date(2024, 5, 17), Date(2020, 1, 1)},
        {DateTimeUnit::Day, 1, Date(1999, 12, 15, 10), Date(1999, 12, 16)}, // truncation towards zero
        {DateTimeUnit::Day, 1, Date(2024, 5, 1), Date(2024, 5, 1)},
    };
    for (const BeforeCase& c : cases)
    {
        CChartDateTimeAxis axis;
        axis.SetTickIncrement(false, c.unit, c.step);
        EXPECT_NEAR(axis.GetTickBeforeValue(c.value), c.tick, 1e-9)
            << static_cast<int>(c.unit) << "/" << c.step << " "
            << COleDateTime(c.value).Format(u"%Y-%m-%d %H:%M:%S").ToUtf8();
    }
}

TEST(ChartDateTimeAxis, AddMonthsBorrowsAndCarriesYears)
{
    // Whole days are exact in a double, so equality holds. 13 months are a year and a month; -25
    // go back two years and one month, over the turn of the year.
    EXPECT_EQ(CChartDateTimeAxis::AddMonths(Date(2000, 1, 1), -1), Date(1999, 12, 1));
    EXPECT_EQ(CChartDateTimeAxis::AddMonths(Date(2000, 1, 1), 13), Date(2001, 2, 1));
    EXPECT_EQ(CChartDateTimeAxis::AddMonths(Date(2000, 1, 1), -25), Date(1997, 12, 1));
}

TEST(ChartDateTimeAxis, WalksTicksAndFormatsThemByUnit)
{
    CChartDateTimeAxis axis;
    axis.SetSpan(0, 600);
    axis.SetTickIncrement(false, DateTimeUnit::Month, 1);
    axis.SetMinMax(Date(2024, 1, 15), Date(2024, 4, 15));
    axis.UpdateFirstTick();
    std::vector<CString> texts;
    double tick = axis.GetFirstTick();
    // The first tick, January 1, lies before the minimum and has a text too, hence the test at the
    // end. The walk stops at April, as May 1 is beyond the maximum.
    do
    {
        CString text;
        axis.GetTickText(text, tick);
        texts.push_back(text);
    } while (axis.GetNextTick(tick, tick));
    const std::vector<CString> expected = {u"Jan 2024", u"Feb 2024", u"Mar 2024", u"Apr 2024"};
    EXPECT_EQ(texts, expected);

    axis.SetTickIncrement(false, DateTimeUnit::Day, 1);
    axis.UpdateFirstTick();
    CString text;
    axis.GetTickText(text, Date(2024, 5, 1));
    EXPECT_EQ(text, CString(u"01 May"));
}

TEST(ChartDateTimeAxis, LabelSuffixNamesTheShownRange)
{
    // A text such as 01 May carries no year, so for hours and days the suffix gives the range as
    // dates, without the 10:00 of the third case. Month texts show the year themselves and get no
    // suffix.
    const struct
    {
        DateTimeUnit unit;
        double minimum;
        double maximum;
        const char16_t* suffix;
    } cases[] = {
        {DateTimeUnit::Hour, Date(2024, 5, 1), Date(2024, 5, 2), u" ( 2024-05-01 -  2024-05-02 )"},
        {DateTimeUnit::Day, Date(2024, 5, 1), Date(2024, 5, 8), u" ( 2024-05-01 -  2024-05-08 )"},
        {DateTimeUnit::Day, Date(2023, 4, 1, 10), Date(2024, 5, 1), u" ( 2023-04-01 -  2024-05-01 )"},
        {DateTimeUnit::Month, Date(2024, 1, 1), Date(2024, 6, 1), u""},
    };
    for (const auto& c : cases)
    {
        CChartDateTimeAxis axis;
        axis.SetTickIncrement(false, c.unit, 1);
        axis.SetMinMax(c.minimum, c.maximum);
        axis.UpdateFirstTick();
        EXPECT_EQ(axis.GetLabel()->GetSuffix(), CString(c.suffix));
    }
}

} // namespace
