/*
 * Checks the arithmetic of a numeric chart axis: values to pixels and back, tick steps and texts,
 * zooming, panning and scrolling. An axis needs a span in pixels and a range of values before it
 * can convert. The tick step follows from both, and the first tick from the step and the minimum,
 * so the updates are called in that order. Many tests put the range 0 to 10 on 200 pixels, which
 * makes 20 pixels a unit.
 */
#include "chart/ChartStandardAxis.h"

#include "ChartTestPrint.h"
#include "StubChartHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

struct AxisFixture : testing::Test
{
    // A horizontal axis from pixel 100 to 300, or a vertical one from 300 up to 100.
    static void Place(CChartAxis& axis, bool horizontal)
    {
        axis.SetHorizontal(horizontal);
        if (horizontal)
            axis.SetSpan(100, 300);
        else
            axis.SetSpan(300, 100);
    }

    // Declared before the axis, so that it outlives the axis that points to it.
    StubChartHost host;
    CChartStandardAxis axis;
};

struct MapCase
{
    bool horizontal;
    bool inverted;
    double value;
    int pixel;
};

TEST_F(AxisFixture, MapsValuesToPixelsAndBack)
{
    // At 20 pixels a unit, 2.5 lies 50 pixels from the start: 150, or 250 when inverted. 2.51
    // gives 150.2 and lands on 150 too, and -5 gives 0, outside the span and not clamped.
    const MapCase cases[] = {
        {true, false, 0.0, 100},  {true, false, 10.0, 300},  {true, false, 2.5, 150},
        {true, false, 2.51, 150}, {true, true, 0.0, 300},    {true, true, 2.5, 250},
        {false, false, 0.0, 300}, {false, false, 10.0, 100}, {false, false, 2.5, 250},
        {false, true, 2.5, 150},  {true, false, -5.0, 0},
    };
    for (const MapCase& c : cases)
    {
        Place(axis, c.horizontal);
        axis.SetInverted(c.inverted);
        axis.SetMinMax(0.0, 10.0);
        EXPECT_EQ(axis.ValueToPixel(c.value), c.pixel) << c.horizontal << c.inverted << " " << c.value;
        // Going back yields the value at the pixel, a multiple of 1/20: for 2.51, floor(50.2) / 20
        // = 2.5.
        EXPECT_NEAR(axis.PixelToValue(c.pixel), std::floor(c.value * 20) / 20, 1e-9);
    }
}

TEST_F(AxisFixture, EmptyRangeMapsToTheMiddleOfTheSpan)
{
    Place(axis, true);
    axis.SetMinMax(4.0, 4.0);
    EXPECT_EQ(axis.ValueToPixel(4.0), 200);
    EXPECT_EQ(axis.PixelToValue(123), 4.0);
    Place(axis, false);
    EXPECT_EQ(axis.ValueToPixel(4.0), 200);
}

TEST_F(AxisFixture, FarValuesAndNonFiniteInputDoNotOverflow)
{
    Place(axis, true);
    axis.SetMinMax(0.0, 0.001);
    EXPECT_GT(axis.ValueToPixel(1e300), 1 << 20);
    EXPECT_LT(axis.ValueToPixel(-1e300), -(1 << 20));
    EXPECT_EQ(axis.ValueToPixel(std::numeric_limits<double>::quiet_NaN()), 200);
    // A range with a bound that is not finite is refused whole, so the earlier one stays.
    axis.SetMinMax(std::numeric_limits<double>::quiet_NaN(), 5.0);
    axis.SetMinMax(0.0, std::numeric_limits<double>::infinity());
    EXPECT_EQ(axis.GetMin(), 0.0);
    EXPECT_EQ(axis.GetMax(), 0.001);
}

struct StepCase
{
    bool horizontal;
    int span;
    double minimum;
    double maximum;
    double step;
    int decimals;
};

TEST_F(AxisFixture, NumericTickStepFollowsTheSpanInPixels)
{
    // The cases fit one tick for 30 pixels across or 20 upwards, with the step rounded up to 1, 2
    // or 5 times a power of ten. 250 pixels upwards give 12 ticks, and 7.3 / 12 = 0.61 becomes 1.
    // A span too short for one tick counts as one, so 7 becomes 10. An empty range has step 0.
    const StepCase cases[] = {
        {true, 300, 0.0, 20.0, 2.0, 0}, {false, 200, -1.0, 1.0, 0.2, 1}, {false, 200, 0.0, 0.07, 0.01, 2},
        {false, 250, 0.0, 7.3, 1.0, 0}, {true, 29, 0.0, 7.0, 10.0, 0},   {false, 19, 0.0, 0.3, 0.5, 1},
        {true, 300, 3.0, 3.0, 0.0, 0},
    };
    for (const StepCase& c : cases)
    {
        CChartStandardAxis axis;
        axis.SetHorizontal(c.horizontal);
        axis.SetSpan(c.horizontal ? 0 : c.span, c.horizontal ? c.span : 0);
        axis.SetMinMax(c.minimum, c.maximum);
        axis.UpdateTickStep();
        EXPECT_NEAR(axis.GetTickStep(), c.step, 1e-12) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(axis.GetDecimals(), c.decimals) << c.minimum << ".." << c.maximum;
    }
}

TEST_F(AxisFixture, FirstTickIsTheSmallestMultipleNotBelowTheMinimum)
{
    const struct
    {
        double minimum;
        double first;
    } cases[] = {{0.0, 0.0}, {0.5, 2.0}, {2.0, 2.0}, {-3.0, -2.0}, {-4.0, -4.0}, {3.9, 4.0}};
    Place(axis, true);
    // A fixed step; ticks are its multiples counted from zero, so -3 leads to -2 and 0.5 to 2.
    axis.SetTickIncrement(false, 2.0);
    for (const auto& c : cases)
    {
        axis.SetMinMax(c.minimum, 20.0);
        axis.UpdateFirstTick();
        EXPECT_DOUBLE_EQ(axis.GetFirstTick(), c.first) << c.minimum;
    }
}

TEST_F(AxisFixture, TickWalkEndsWhereTheStepNoLongerChangesTheValue)
{
    Place(axis, true);
    axis.SetMinMax(1e17, 1e17 + 16.0); // one unit in the last place
    axis.UpdateTickStep();
    axis.UpdateFirstTick();
    int ticks = 0;
    double tick = axis.GetFirstTick();
    // Doubles near 1e17 are 16 apart, so a small step can round away and leave the tick where it
    // was. The bound keeps an endless walk from hanging the test.
    while (axis.GetNextTick(tick, tick) && ticks < 100000)
        ++ticks;
    EXPECT_LT(ticks, 100);
}

TEST_F(AxisFixture, TickTextsCarryTheStepsDecimals)
{
    axis.SetHorizontal(false);
    axis.SetSpan(200, 0);
    axis.SetMinMax(0.0, 0.07);
    axis.UpdateTickStep();
    CString text;
    axis.GetTickText(text, 0.03);
    EXPECT_EQ(text, CString(u"0.03"));
}

TEST_F(AxisFixture, ZoomKeepsTheMinimumSpanAndLeavesTheUndoRange)
{
    Place(axis, true);
    axis.SetMinMax(0.0, 10.0);
    // 0.0004 is narrower than the smallest span of 0.001, so the maximum moves to 5.001.
    axis.SetZoomRange(5.0, 5.0004);
    EXPECT_EQ(axis.GetMin(), 5.0);
    EXPECT_DOUBLE_EQ(axis.GetMax(), 5.001);
    EXPECT_EQ(axis.GetUndoMax(), 10.0);
    axis.RestoreUndoRange();
    EXPECT_EQ(axis.GetMax(), 10.0);
}

TEST_F(AxisFixture, ZoomAndPanDoNothingOnAnEmptyRangeOrWhenNotAllowed)
{
    Place(axis, true);
    axis.SetMinMax(3.0, 3.0);
    axis.SetZoomRange(1.0, 2.0);
    axis.Pan(100, 150);
    EXPECT_EQ(axis.GetMin(), 3.0);
    EXPECT_EQ(axis.GetMax(), 3.0);

    axis.SetMinMax(0.0, 10.0);
    axis.SetZoomEnabled(false);
    axis.SetZoomRange(1.0, 2.0);
    axis.Pan(100, 150);
    EXPECT_EQ(axis.GetMin(), 0.0);
    EXPECT_EQ(axis.GetMax(), 10.0);
}

TEST_F(AxisFixture, DraggingRightShowsSmallerValues)
{
    Place(axis, true);
    axis.SetMinMax(0.0, 10.0);
    axis.Pan(100, 150); // 50 of 200 pixels: a quarter of the range
    EXPECT_DOUBLE_EQ(axis.GetMin(), -2.5);
    EXPECT_DOUBLE_EQ(axis.GetMax(), 7.5);
    // The minimum is at pixel 300 here, so moving up also leads away from it and gives the same
    // shift.
    Place(axis, false);
    axis.SetMinMax(0.0, 10.0);
    axis.Pan(300, 250); // dragging up on a vertical axis
    EXPECT_DOUBLE_EQ(axis.GetMin(), -2.5);
}

TEST_F(AxisFixture, SettersAskTheChartToRepaint)
{
    axis.SetChart(&host);
    axis.SetMinMax(0.0, 1.0);
    axis.SetAxisColor(0x123456);
    EXPECT_EQ(host.repaints, 2);
}

TEST_F(AxisFixture, ScrollBySteps)
{
    axis.SetChart(&host);
    Place(axis, true);
    axis.SetMinMax(0.0, 10.0);
    // Three steps give 3, so a step is 1 here, where UpdateTickStep was not called; true goes back
    // one step to 2.
    axis.ScrollBySteps(0, 3, false);
    EXPECT_DOUBLE_EQ(axis.GetMin(), 3.0);
    axis.ScrollBySteps(0, 1, true);
    EXPECT_DOUBLE_EQ(axis.GetMin(), 2.0);
    EXPECT_EQ(host.refits, 2);
}

} // namespace
