/*
 * Exercises the measurement node types on their own, without a project or tree around them:
 * defaults, units, modified state and the list of data points inside each node. The tests make
 * nodes on the stack, hand points over as unique_ptr and read them back by index. An index outside
 * the list is expected to give nullptr or -1.0, not a failure. Dates are plain day counts, so the
 * expected orders and spans can be read off the numbers.
 */
#include "model/BalanceMeasurementNode.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

// The three default values differ, so a returned 0.5, 2.0 or 30.0 shows which stored quantity was
// picked.
std::unique_ptr<CVibDataPoint> Vib(double date, double a = 0.5, double v = 2.0, double d = 30.0)
{
    return std::make_unique<CVibDataPoint>(COleDateTime(date), a, v, d);
}

TEST(MeasurementTest, NewMeasurementsHaveTheirDefaults)
{
    CTemperatureMeasurementNode t;
    EXPECT_EQ(t.GetNodeType(), NODE_TEMPERATURE);
    EXPECT_EQ(t.GetAlarmLow(), -100000.99);
    EXPECT_EQ(t.GetAlarmHigh(), -100000.99);
    EXPECT_EQ(t.GetWarningLow(), 60.0);
    EXPECT_EQ(t.GetWarningHigh(), 80.0);
    EXPECT_EQ(t.GetUnit(), 1);
    EXPECT_EQ(t.GetStorageSlot(), -1);

    CVibrationMeasurementNode v;
    EXPECT_EQ(v.GetNodeType(), NODE_VIBRATION);
    EXPECT_EQ(v.GetWarning(), 3.0);
    EXPECT_EQ(v.GetWorn(), 5.0);
    EXPECT_EQ(v.GetAlarm(), 7.0);
    EXPECT_EQ(v.GetUnit(), 0x2102);
    EXPECT_EQ(v.GetUnitText(), CString(u"mm/s[rms]"));
    EXPECT_TRUE(v.IsStandard());
    EXPECT_EQ(v.GetDirection(), DIRECTION_FREE);
    EXPECT_EQ(v.GetDirectionText(), CString(u"Free"));

    EXPECT_EQ(CBalanceMeasurementNode().GetNodeType(), NODE_BALANCE);
}

TEST(MeasurementTest, NodeValueIsTheStoredQuantityOfItsUnit)
{
    CVibrationMeasurementNode node;
    ASSERT_TRUE(node.AddPoint(Vib(1.0, 0.5, 2.0, 30.0)));
    // The leading hex digit of the unit picks the quantity: 1 acceleration, 2 velocity, 3
    // displacement. The node returns it unscaled, so 0x2202 gives 2.0 here although the point's
    // own GetValue multiplies by a factor for the same unit. Other leading digits give -1.0.
    const std::pair<int32_t, double> cases[] = {
        {0x1204, 0.5}, {0x2202, 2.0}, {0x3303, 30.0}, {0x4106, -1.0}, {0x0000, -1.0}};
    for (const auto& [unit, value] : cases)
    {
        node.SetUnit(unit);
        EXPECT_EQ(node.GetValue(0), value) << std::hex << unit;
    }
    EXPECT_EQ(node.GetValue(1), -1.0);
    EXPECT_EQ(node.GetValue(-1), -1.0);

    CTemperatureMeasurementNode temperature;
    ASSERT_TRUE(temperature.AddPoint(std::make_unique<CTemperatureDataPoint>(COleDateTime(1.0), 21.5)));
    EXPECT_EQ(temperature.GetValue(0), 21.5);
    EXPECT_EQ(temperature.GetValue(1), -1.0);
}

TEST(MeasurementTest, PointValueIsScaledByTheUnitFactor)
{
    const CVibDataPoint point(COleDateTime(1.0), 0.5, 2.0, 30.0);
    // 2.0 * 1.4142135623730951 is about 2.828, which FormatValue below rounds to 2.83. EXPECT_EQ
    // compares doubles exactly, so even a slightly different factor would fail.
    EXPECT_EQ(point.GetValue(0x2202), 2.0 * 1.4142135623730951);
    EXPECT_EQ(point.GetValue(0x1107), 0.5 * 9.80665);
    EXPECT_EQ(point.GetValue(0x3306), 30.0 * 0.11135539861205475);
    EXPECT_EQ(point.GetValue(0x4106), 0.5) << "quantity 4 gives the acceleration unscaled";
    EXPECT_EQ(point.GetValue(0x2999), 2.0) << "an id that the table lacks has factor 1";
    EXPECT_EQ(point.FormatValue(0x2202), CString(u"2.83 mm/s[peak]"));

    // 20 * 1.8 + 32 = 68: this unit needs an offset as well as a factor.
    const CTemperatureDataPoint t(COleDateTime(1.0), 20.0);
    EXPECT_EQ(t.FormatValue(2), CString(u"68.00 \u00B0F"));
}

TEST(MeasurementTest, ChangesMarkTheNodeButEqualValuesDoNot)
{
    CVibrationMeasurementNode v;
    // Both values equal the defaults of a new node, so neither setter may raise the flag.
    v.SetUnit(0x2102);
    v.SetWarning(3.0);
    EXPECT_FALSE(v.IsModified());
    v.SetUnit(0x2202);
    EXPECT_TRUE(v.IsModified());

    CTemperatureMeasurementNode t;
    t.SetUnit(1);
    EXPECT_FALSE(t.IsModified());
    ASSERT_TRUE(t.AddPoint(std::make_unique<CTemperatureDataPoint>(COleDateTime(1.0), 20.0)));
    EXPECT_TRUE(t.IsModified()) << "the data set's flag counts";

    // A balancing report's state is the node's alone.
    CBalanceMeasurementNode b;
    ASSERT_TRUE(b.AddPoint(std::make_unique<CBalanceDataPoint>()));
    EXPECT_FALSE(b.IsModified());
}

TEST(MeasurementTest, AddPointCountsAndKeepsOrderUntilSorted)
{
    CVibrationMeasurementNode set;
    // A refused null must leave both the counter and the data flag untouched.
    EXPECT_FALSE(set.AddPoint(nullptr));
    EXPECT_EQ(set.GetPointsAdded(), 0u);
    EXPECT_FALSE(set.IsDataModified());
    EXPECT_FALSE(set.Sort()) << "empty";

    for (double date : {3.0, 1.0, 2.0})
        ASSERT_TRUE(set.AddPoint(Vib(date)));
    EXPECT_EQ(set.GetPointsAdded(), 3u);
    EXPECT_TRUE(set.IsDataModified());
    // The point added first is still first: AddPoint appends and does not sort by date.
    EXPECT_EQ(set.GetAt(0)->m_timestamp.m_dt, 3.0);

    EXPECT_TRUE(set.Sort());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(set.GetAt(i)->m_timestamp.m_dt, i + 1.0);
    EXPECT_EQ(set.GetAt(3), nullptr);
}

TEST(MeasurementTest, SortCopesWithNullEntriesAndDatesThatAreNotNumbers)
{
    CVibrationMeasurementNode set;
    // NaN compares false with every number, so a plain less-than on dates is no valid ordering for
    // std::sort. The comparison has to place such dates explicitly.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double date : {5.0, nan, 2.0, nan, 1.0})
        ASSERT_TRUE(set.AddPoint(Vib(date)));
    // Five points grow to seven entries, the last two null. After sorting, the real dates come
    // first, then the NaN dates, then the nulls.
    set.SetSize(7);
    ASSERT_TRUE(set.Sort());
    EXPECT_EQ(set.GetAt(0)->m_timestamp.m_dt, 1.0);
    EXPECT_EQ(set.GetAt(1)->m_timestamp.m_dt, 2.0);
    EXPECT_EQ(set.GetAt(2)->m_timestamp.m_dt, 5.0);
    EXPECT_TRUE(std::isnan(set.GetAt(3)->m_timestamp.m_dt));
    EXPECT_TRUE(std::isnan(set.GetAt(4)->m_timestamp.m_dt));
    EXPECT_EQ(set.GetAt(5), nullptr);
    EXPECT_EQ(set.GetAt(6), nullptr);
}

TEST(MeasurementTest, SetSizeShrinksAndGrows)
{
    CVibrationMeasurementNode set;
    for (double date : {1.0, 2.0, 3.0})
        ASSERT_TRUE(set.AddPoint(Vib(date)));
    set.SetSize(5);
    EXPECT_EQ(set.GetSize(), 5);
    EXPECT_EQ(set.GetAt(3), nullptr);
    EXPECT_EQ(set.GetAt(4), nullptr);
    // Shrinking drops entries from the end, so the point dated 1.0 survives.
    set.SetSize(1);
    EXPECT_EQ(set.GetSize(), 1);
    EXPECT_EQ(set.GetAt(0)->m_timestamp.m_dt, 1.0);
    set.SetSize(0);
    EXPECT_EQ(set.GetSize(), 0);
}

TEST(MeasurementTest, TimeSpanRunsFromFirstToLastPoint)
{
    CVibrationMeasurementNode set;
    EXPECT_EQ(set.GetTimeSpan().GetTotalDays(), 0.0);
    // An empty set gives a valid span of zero, so callers can use the result without checking the
    // status first.
    EXPECT_EQ(set.GetTimeSpan().GetStatus(), COleDateTimeSpan::valid);
    ASSERT_TRUE(set.AddPoint(Vib(40000.25)));
    EXPECT_EQ(set.GetTimeSpan().GetTotalDays(), 0.0);
    // 40001.25 - 40000.25 is exactly 1.0, because quarters of a day have an exact binary form.
    ASSERT_TRUE(set.AddPoint(Vib(40001.25)));
    EXPECT_EQ(set.GetTimeSpan().GetTotalDays(), 1.0);
    set.SetSize(3);
    EXPECT_EQ(set.GetTimeSpan().GetTotalDays(), 0.0) << "a null last entry";
}

TEST(MeasurementTest, TimestampIsFormattedToTheSecond)
{
    // The time of day is held as a fraction of a day, which is rarely exact in binary, so
    // formatting has to round to the second to be sure of 05.
    const CVibDataPoint point(COleDateTime(2016, 3, 1, 12, 30, 5), 0.0, 0.0, 0.0);
    EXPECT_EQ(point.FormatTimestamp(), CString(u"2016-03-01 12:30:05"));
}

} // namespace
