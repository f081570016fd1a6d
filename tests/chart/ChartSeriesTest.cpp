/*
 * Tests the point store, the line serie, the standard axis and the scroll bar without a window.
 * SeriePointArray is tested on its own first: its kept extents and searches are compared with
 * plain scans, and its bulk append with single inserts. SeriesFixture then joins one serie to two
 * axes over a StubChartHost, so added points reach the axes and the host's tallies can be read.
 * ScrollFixture adds a bar that takes its position from the axis and moves the axis when scrolled.
 */
#include "chart/ChartLineSerie.h"
#include "chart/ChartScrollBar.h"
#include "chart/ChartStandardAxis.h"

#include "StubChartHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace
{

struct SeriesFixture : testing::Test
{
    SeriesFixture()
    {
        horizontal.SetChart(&host);
        vertical.SetChart(&host);
        vertical.SetHorizontal(false);
        horizontal.SetSpan(0, 100);
        // Given from 100 to 0 because pixel rows grow downwards, so larger values end up higher in
        // the plot.
        vertical.SetSpan(100, 0);
        serie.SetHorizontalAxis(&horizontal);
        serie.SetVerticalAxis(&vertical);
        horizontal.AddSerie(&serie);
        vertical.AddSerie(&serie);
    }

    void Add(double x, double y) { serie.AddPoint({x, y, 0}); }

    std::vector<double> Xs() const
    {
        std::vector<double> xs;
        for (size_t i = 0; i < serie.GetPointCount(); ++i)
            xs.push_back(serie.GetPoint(i).X);
        return xs;
    }

    StubChartHost host;
    CChartStandardAxis horizontal;
    CChartStandardAxis vertical;
    CChartLineSerie serie{&host};
};

TEST(SeriePointArray, GrowsByWholeStepsAndKeepsThePoints)
{
    SeriePointArray store;
    store.SetOrder(PointOrder::None);
    // 1001 points must end in a capacity of exactly 2000, and point 999 must have come through the
    // growth unchanged.
    for (int i = 0; i < 1001; ++i)
        ASSERT_TRUE(store.Insert({static_cast<double>(i), 0.0, 0}));
    EXPECT_EQ(store.GetCapacity(), 2000u);
    EXPECT_EQ(store.GetCount(), 1001u);
    EXPECT_EQ(store[999].X, 999.0);
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(store.Insert({0.0, 0.0, 0}));
    EXPECT_EQ(store.GetCapacity() % SeriePointArray::GrowthStep, 0u);
}

TEST(SeriePointArray, RefusesNonFinitePoints)
{
    SeriePointArray store;
    EXPECT_FALSE(store.Insert({std::numeric_limits<double>::quiet_NaN(), 1.0, 0}));
    // A bad value in either coordinate refuses the whole point and leaves no trace in the count or
    // the extents: YMax is 2 afterwards, not infinity.
    EXPECT_FALSE(store.Insert({1.0, std::numeric_limits<double>::infinity(), 0}));
    EXPECT_TRUE(store.Insert({1.0, 2.0, 0}));
    EXPECT_EQ(store.GetCount(), 1u);
    EXPECT_EQ(store.GetYMax(), 2.0);
}

// The drawing bisects X only while this holds, so a wrong "yes" would draw a wrong line.
TEST(SeriePointArray, KnowsWhetherXAscendsWhateverTheOrder)
{
    // The answer is about X in stored order, not in order of arrival. Sorted by Y, the points
    // (1,1), (3,3), (5,2) give X 1, 5, 3, which falls.
    const struct
    {
        const char* name;
        PointOrder order;
        std::vector<std::pair<double, double>> points; // X, Y
        bool ascending;
    } cases[] = {
        {"arrival, rising and equal X", PointOrder::None, {{1, 5}, {2, 1}, {2, 3}, {7, 0}}, true},
        {"arrival, one step back", PointOrder::None, {{1, 5}, {3, 1}, {2, 3}, {7, 0}}, false},
        {"by X, any arrival", PointOrder::AscendingX, {{4, 0}, {1, 0}, {3, 0}}, true},
        {"by Y, X rising with Y", PointOrder::AscendingY, {{1, 1}, {3, 3}, {2, 2}}, true},
        {"by Y, X falling in the middle", PointOrder::AscendingY, {{1, 1}, {3, 3}, {5, 2}}, false},
        {"by Y, X falling at the front", PointOrder::AscendingY, {{1, 1}, {2, 0}}, false},
    };
    for (const auto& c : cases)
    {
        SeriePointArray store;
        store.SetOrder(c.order);
        for (const auto& [x, y] : c.points)
            ASSERT_TRUE(store.Insert({x, y, 0}));
        EXPECT_EQ(store.IsAscendingX(), c.ascending) << c.name;
    }

    // One store goes through several orders, since the answer must be right again after a sort, an
    // insert and a reset.
    SeriePointArray store;
    store.SetOrder(PointOrder::None);
    for (const double x : {3.0, 1.0, 2.0})
        ASSERT_TRUE(store.Insert({x, 0.0, 0}));
    EXPECT_FALSE(store.IsAscendingX());
    store.SetOrder(PointOrder::AscendingX);
    EXPECT_TRUE(store.IsAscendingX()) << "sorted again";
    // All three points have Y 0, so this sort has to be stable: X stays 1, 2, 3 from the sort
    // before.
    store.SetOrder(PointOrder::AscendingY);
    EXPECT_TRUE(store.IsAscendingX()) << "equal Y keep their X order";
    // Y 1 puts this point last, so X steps back from 3 to 0.
    ASSERT_TRUE(store.Insert({0.0, 1.0, 0}));
    EXPECT_FALSE(store.IsAscendingX());
    store.Reset();
    EXPECT_TRUE(store.IsAscendingX()) << "empty again";
}

// The kept block extents and the bisection on the blocks must answer as a
// scan of the points does, for ranges inside one block, across several and
// at the partly filled last one, after points were inserted in the middle.
TEST(SeriePointArray, SpansAndBoundsOfRangesMatchAScan)
{
    SeriePointArray store;
    unsigned seed = 99;
    const auto next = [&seed]
    {
        // Unsigned arithmetic wraps by definition, and the fixed seed repeats the same values in
        // each run, so a failing range can be reproduced.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % 1000;
    };
    // Out of order in X now and then: those land in the middle.
    for (int i = 0; i < 700; ++i)
        ASSERT_TRUE(store.Insert({i % 50 == 0 ? i / 2.0 : i, next() / 10.0, 0}));
    ASSERT_TRUE(store.IsAscendingX());
    const size_t count = store.GetCount();
    for (int round = 0; round < 300; ++round)
    {
        const size_t from = next() % count;
        // The end is exclusive and may equal from or count, so empty ranges and ranges up to the
        // last point occur too.
        const size_t to = from + next() % (count - from + 1);
        double low = 1e9;
        double high = -1e9;
        // For an empty range the scan leaves its limits at 1e9 and -1e9, so SpanY must not touch
        // them either.
        store.SpanY(from, to, low, high);
        double scanLow = 1e9;
        double scanHigh = -1e9;
        for (size_t i = from; i < to; ++i)
        {
            scanLow = std::min(scanLow, store[i].Y);
            scanHigh = std::max(scanHigh, store[i].Y);
        }
        ASSERT_EQ(low, scanLow) << from << ".." << to;
        ASSERT_EQ(high, scanHigh) << from << ".." << to;

        // Runs from 0 to 699.3 while X ends at 699, so the bound can fall on from, inside the
        // range or on its end.
        const double limit = next() * 0.7;
        // The expected bound is the first index with X above the limit, or the end of the range if
        // there is none. Points equal to the limit lie before it.
        size_t bound = from;
        while (bound < to && store[bound].X <= limit)
            ++bound;
        ASSERT_EQ(store.UpperBoundX(from, to, limit), bound) << from << ".." << to << " above " << limit;
    }
}

// A bulk append must leave the store as inserting the same points one by one
// does: the order, the extents, the blocks' extents and the ascent of X. The
// points go back now and then (they land in the middle), and some are skipped
// by the source or refused as not finite.
TEST(SeriePointArray, AppendKeepsTheOrderAndExtentsOfInsertingOneByOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<SChartXYPoint> points;
    unsigned seed = 7;
    for (int i = 0; i < 300; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        const double y = static_cast<double>((seed >> 16) % 1000) - 500.0;
        // Index 37 gets X 12.33, which belongs between 12 and 13 when sorted by X. Index 150 has
        // no finite Y, so both stores must refuse it.
        points.push_back({i % 37 == 0 ? i / 3.0 : i, i == 150 ? nan : y, 0});
    }
    const auto skipped = [](size_t i) { return i % 41 == 5; };

    for (const PointOrder order : {PointOrder::None, PointOrder::AscendingX, PointOrder::AscendingY})
    {
        SCOPED_TRACE(static_cast<int>(order));
        SeriePointArray single;
        SeriePointArray bulk;
        single.SetOrder(order);
        bulk.SetOrder(order);
        // Some points held already: the append goes on from them.
        for (size_t i = 0; i < 10; ++i)
        {
            ASSERT_TRUE(single.Insert(points[i]));
            ASSERT_TRUE(bulk.Insert(points[i]));
        }
        // Of the 290 points from index 10 on, seven are skipped (46, 87 and so on up to 292) and
        // index 150 is refused, which leaves 282.
        size_t expected = 0;
        for (size_t i = 10; i < points.size(); ++i)
            if (!skipped(i) && single.Insert(points[i]))
                ++expected;
        // The first argument is how many source indices to ask for, not how many points will be
        // added. An index whose source returns false takes no place in the store and is not
        // counted in the result.
        const size_t added = bulk.Append(points.size() - 10,
                                         [&](size_t i, SChartXYPoint& point)
                                         {
                                             point = points[10 + i];
                                             return !skipped(10 + i);
                                         });
        EXPECT_EQ(added, expected);
        ASSERT_EQ(bulk.GetCount(), single.GetCount());
        for (size_t i = 0; i < bulk.GetCount(); ++i)
        {
            // Comparing X as well as Y shows whether points with equal keys kept their order of
            // arrival.
            ASSERT_EQ(bulk[i].X, single[i].X) << i;
            ASSERT_EQ(bulk[i].Y, single[i].Y) << i;
        }
        EXPECT_EQ(bulk.GetXMin(), single.GetXMin());
        EXPECT_EQ(bulk.GetXMax(), single.GetXMax());
        EXPECT_EQ(bulk.GetYMin(), single.GetYMin());
        EXPECT_EQ(bulk.GetYMax(), single.GetYMax());
        EXPECT_EQ(bulk.IsAscendingX(), single.IsAscendingX());
        EXPECT_EQ(bulk.GetCapacity() % SeriePointArray::GrowthStep, 0u);
        // Windows of 131 points starting every 29 overlap and begin at different places inside the
        // blocks. The last ones are cut at the count.
        for (size_t from = 0; from < bulk.GetCount(); from += 29)
        {
            const size_t to = std::min(bulk.GetCount(), from + 131);
            double low = 1e9;
            double high = -1e9;
            bulk.SpanY(from, to, low, high);
            double scanLow = 1e9;
            double scanHigh = -1e9;
            for (size_t i = from; i < to; ++i)
            {
                scanLow = std::min(scanLow, bulk[i].Y);
                scanHigh = std::max(scanHigh, bulk[i].Y);
            }
            ASSERT_EQ(low, scanLow) << from << ".." << to;
            ASSERT_EQ(high, scanHigh) << from << ".." << to;
        }
    }
}

TEST_F(SeriesFixture, AppendingPointsKeepsTheirArrivalAndRefitsTheAxes)
{
    serie.SetPointOrder(PointOrder::None);
    // The modes are set while the serie is empty, so the ranges read below come from the append
    // itself. They cover all points, not just the first and last: Y runs from -2 to 8 although it
    // arrives as -2, 8, 5.
    horizontal.SetAutomaticMode(AxisAutoMode::AllPoints);
    vertical.SetAutomaticMode(AxisAutoMode::AllPoints);
    const std::vector<SChartXYPoint> points{{3, -2, 0}, {1, 8, 0}, {2, 5, 0}};
    EXPECT_EQ(serie.AppendPoints(points.size(),
                                 [&](size_t i, SChartXYPoint& point)
                                 {
                                     point = points[i];
                                     return true;
                                 }),
              3u);
    EXPECT_EQ(Xs(), (std::vector<double>{3, 1, 2}));
    EXPECT_EQ(horizontal.GetMin(), 1.0);
    EXPECT_EQ(horizontal.GetMax(), 3.0);
    EXPECT_EQ(vertical.GetMin(), -2.0);
    EXPECT_EQ(vertical.GetMax(), 8.0);
    // Disabling adds 1 and enabling takes 1 away, so 0 means the append left repainting as it
    // found it.
    EXPECT_EQ(host.suspensions, 0);
}

TEST_F(SeriesFixture, AscendingOrderInsertsInPlaceAndKeepsEqualKeysInArrival)
{
    Add(1, 10);
    Add(3, 30);
    Add(2, 20);
    Add(2, 21);
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 2, 3}));
    EXPECT_EQ(serie.GetPoint(1).Y, 20.0);
    EXPECT_EQ(serie.GetPoint(2).Y, 21.0);

    // Sorts the held points again, to Y 10, 20, 21, 30, so the next one with Y 15 belongs at index
    // 1.
    serie.SetPointOrder(PointOrder::AscendingY);
    Add(0, 15);
    EXPECT_EQ(serie.GetPoint(1).Y, 15.0);
}

TEST_F(SeriesFixture, NoOrderKeepsTheOrderOfArrival)
{
    serie.SetPointOrder(PointOrder::None);
    Add(3, 0);
    Add(1, 0);
    Add(2, 0);
    EXPECT_EQ(Xs(), (std::vector<double>{3, 1, 2}));
    size_t first = 9;
    size_t last = 9;
    // With unsorted X the range covers all three points, and the last index is inclusive.
    ASSERT_TRUE(serie.GetVisibleIndexRange(first, last));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 2u);
}

TEST_F(SeriesFixture, RemovingAllPointsStartsTheExtentsAndTheDrawingAfresh)
{
    Add(-5, -5);
    Add(5, 5);
    serie.RemoveAllPoints();
    EXPECT_EQ(serie.GetPointCount(), 0u);
    EXPECT_EQ(serie.GetLastDrawnIndex(), 0u);
    double lo = 1;
    double hi = 1;
    EXPECT_FALSE(serie.GetSerieXMinMax(lo, hi));
    // Extents left over from before, -5 to 5, would hide this point. Starting afresh gives 2 to 2.
    Add(2, 3);
    ASSERT_TRUE(serie.GetSerieXMinMax(lo, hi));
    EXPECT_EQ(lo, 2.0);
    EXPECT_EQ(hi, 2.0);
    EXPECT_EQ(host.suspensions, 0);
}

TEST_F(SeriesFixture, SearchFindsTheIndicesNextToTheValue)
{
    for (double x : {10.0, 20.0, 30.0, 40.0})
        Add(x, 0);
    // An inner value equal to a point answers with the next one: 20 is at index 1 and gives 2. The
    // first point differs, as 10 gives 0. Values outside the points give the first or the last
    // index.
    const struct
    {
        double value;
        size_t index;
    } cases[] = {{5.0, 0}, {10.0, 0}, {20.0, 2}, {25.0, 2}, {35.0, 3}, {40.0, 3}, {99.0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(serie.Search(c.value, 0, 3), c.index) << c.value;
}

TEST_F(SeriesFixture, VisibleRangeAndExtentsFollowTheShownAxisRange)
{
    for (int i = 0; i < 10; ++i)
        Add(i, i * i);
    // Both edges fall between two points. The range takes in one neighbour on each side, 3 and 7,
    // so the line can run up to the plot's edges, and the Y extents follow with 9 and 49.
    horizontal.SetMinMax(3.5, 6.5);
    size_t first = 0;
    size_t last = 0;
    ASSERT_TRUE(serie.GetVisibleIndexRange(first, last));
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, 7u);
    double lo = 0;
    double hi = 0;
    ASSERT_TRUE(serie.GetVisibleYMinMax(lo, hi));
    EXPECT_EQ(lo, 9.0);
    EXPECT_EQ(hi, 49.0);
    EXPECT_FALSE(serie.GetVisibleXMinMax(lo, hi)); // only for ascending Y
}

TEST_F(SeriesFixture, RefitFitsAllPointsAndAnEmptySerieGivesNothing)
{
    vertical.SetAutomaticMode(AxisAutoMode::AllPoints);
    // Without points the fitted range is 0 to 0. After that, adding points refits the axis with no
    // further call from the test.
    EXPECT_EQ(vertical.GetMin(), 0.0);
    EXPECT_EQ(vertical.GetMax(), 0.0);
    Add(1, 4);
    Add(2, 9);
    EXPECT_EQ(vertical.GetMin(), 4.0);
    EXPECT_EQ(vertical.GetMax(), 9.0);
    // The automatic fit moves the undo range along with the shown one.
    EXPECT_EQ(vertical.GetUndoMax(), 9.0);

    // An empty first serie pulls the fit towards 0.
    CChartLineSerie empty(&host);
    empty.SetVerticalAxis(&vertical);
    vertical.AddSerie(&empty);
    double lo = 0;
    double hi = 0;
    std::vector<CChartSerie*> order{&empty, &serie};
    // A separate axis is needed because vertical already holds serie first, and here the empty one
    // has to come first.
    CChartStandardAxis axis;
    axis.SetHorizontal(false);
    for (CChartSerie* s : order)
        axis.AddSerie(s);
    // The filled serie alone spans 4 to 9. The empty one counts as 0, so together they give 0 to
    // 9.
    axis.GetSeriesMinMax(lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 9.0);
    axis.RemoveSerie(&empty);
    axis.RemoveSerie(&serie);
}

TEST_F(SeriesFixture, HitTestFindsTheLineAndTheNearestPoint)
{
    horizontal.SetMinMax(0, 100);
    vertical.SetMinMax(0, 100);
    Add(0, 50);
    Add(100, 50); // a horizontal line at y = 50 from x 0 to 100
    Add(100, 50); // zero-length segment at the end
    // One value is one pixel here. The line is hit up to 3 pixels away: y 47 hits, y 46 does not.
    // The index is set near a point, so the middle of the line is a hit with -1. At x 97 two equal
    // points are in reach and the first, index 1, is given.
    const struct
    {
        int x;
        int y;
        bool hit;
        int index;
    } cases[] = {
        {4, 50, true, 0}, {50, 46, false, -1}, {50, 47, true, -1}, {97, 52, true, 1}, {100, 60, false, -1}};
    for (const auto& c : cases)
    {
        int index = 99;
        EXPECT_EQ(serie.HitTest(CPoint(c.x, c.y), index), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(index, c.index) << c.x << "," << c.y;
    }
}

TEST(ChartLineSerie, BezierControlPointsOfStraightKnotsLieOnTheLine)
{
    const std::vector<double> knots{0, 1, 2, 3};
    // Works on one coordinate at a time. Four knots make three segments with two control points
    // each, hence six values in pairs.
    const std::vector<double> controls = CChartLineSerie::ComputeBezierControlPoints(knots);
    ASSERT_EQ(controls.size(), 6u);
    for (size_t i = 0; i < 3; ++i)
    {
        // Evenly spaced knots put the controls at the thirds: 1.333 and 1.667 for the segment from
        // 1 to 2.
        EXPECT_NEAR(controls[2 * i], i + 1.0 / 3, 1e-12);
        EXPECT_NEAR(controls[2 * i + 1], i + 2.0 / 3, 1e-12);
    }
    // Two knots make one segment, whose controls both stay at 5. A single knot makes no segment
    // and gives nothing.
    EXPECT_EQ(CChartLineSerie::ComputeBezierControlPoints({5, 5}), (std::vector<double>{5, 5}));
    EXPECT_TRUE(CChartLineSerie::ComputeBezierControlPoints({1}).empty());
}

} // namespace

namespace
{

// Series from 0 to 50 shown 10 at a time: 50 scroll steps, range 0 to 49, page 10.
struct ScrollFixture : SeriesFixture
{
    ScrollFixture()
    {
        Add(0, 0);
        Add(50, 0);
        bar = std::make_unique<CChartScrollBar>(&horizontal);
    }
    // The axis range has to be set first, as SyncToAxis takes the bar's position from it.
    void ShowFrom(double minimum)
    {
        horizontal.SetMinMax(minimum, minimum + 10);
        bar->SyncToAxis();
    }
    // Destroyed before the axis it points to, since the members of the derived fixture go first.
    std::unique_ptr<CChartScrollBar> bar;
};

TEST_F(ScrollFixture, LineAndPageStepsStopAtTheLastPage)
{
    // At 40 the last page, 40 to 50, is shown and nothing moves. Before that a step goes its full
    // length, so a page from 39 ends at 49. Upwards the minimum stops at 0, as a page from 5
    // shows.
    const struct
    {
        double from;
        int code;
        double to;
    } cases[] = {
        {40, CChartScrollBar::LineDown, 40}, {40, CChartScrollBar::PageDown, 40},
        {39, CChartScrollBar::PageDown, 49}, {30, CChartScrollBar::PageDown, 40},
        {30, CChartScrollBar::LineUp, 29},   {0, CChartScrollBar::LineUp, 0},
        {5, CChartScrollBar::PageUp, 0},     {20, CChartScrollBar::EndScroll, 20},
    };
    for (const auto& c : cases)
    {
        ShowFrom(c.from);
        ASSERT_EQ(bar->GetMax(), 49);
        ASSERT_EQ(bar->GetPos(), static_cast<int>(c.from));
        bar->OnScroll(c.code, 0);
        EXPECT_DOUBLE_EQ(horizontal.GetMin(), c.to) << c.from << " code " << c.code;
    }
}

TEST_F(ScrollFixture, VerticalBarsCountFromTheTop)
{
    CChartScrollBar verticalBar(&vertical);
    // The fixture's points both have Y 0, so this one stretches the vertical extent to 0 to 50.
    Add(0, 50);
    vertical.SetMinMax(10, 20);
    verticalBar.SyncToAxis();
    // Gives 31 for a minimum of 10. Positions count from the largest value downwards, so one line
    // down lowers the minimum by 1.
    EXPECT_EQ(verticalBar.GetPos(), 50 - 10 - 9);
    verticalBar.OnScroll(CChartScrollBar::LineDown, 0); // down the bar is down the values
    EXPECT_DOUBLE_EQ(vertical.GetMin(), 9.0);
}

} // namespace
