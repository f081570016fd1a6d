/*
 * Renders charts to bitmaps and checks the pixels, along with the numbers behind them. The fixture
 * builds one chart with a line and two axes; a test changes levels, points or ranges, calls
 * RenderToBitmap and can then ask the axes where a value was drawn. The line lies over coloured
 * bands whose edges come from four levels, and ComputeBands is also checked by itself. Two tests
 * draw the same data with and without decimation and demand equal images. The last test does
 * without a chart and compares two ways of drawing a two-pixel line.
 */
#include "chart/ChartAxisLabel.h"
#include "chart/ChartLineSerie.h"
#include "chart/ChartStandardAxis.h"
#include "chart/ChartTitle.h"
#include "chart/QuorvikChartCtrl.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace
{

// A bitmap handle that the test owns, deleted on every path.
struct OwnedBitmap
{
    explicit OwnedBitmap(HBITMAP handle)
        : bitmap(handle)
    {
    }
    ~OwnedBitmap()
    {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
    }
    // A copy would delete the same handle a second time.
    OwnedBitmap(const OwnedBitmap&) = delete;
    OwnedBitmap& operator=(const OwnedBitmap&) = delete;
    // Only to be called once the handle is known not to be null. The image belongs to the bitmap
    // and must not be used after it.
    [[nodiscard]] const QImage& Image() const { return *platform::ui::GetBitmapImage(bitmap); }

    HBITMAP bitmap;
};

COLORREF At(const QImage& image, int x, int y)
{
    const QColor colour(image.pixel(x, y));
    return RGB(colour.red(), colour.green(), colour.blue());
}

// The bands from the top down: red above level 0, orange down to level 1, yellow to level 2 and
// green to level 3. Below level 3 comes yellow again.
constexpr COLORREF Red = RGB(232, 17, 45);
constexpr COLORREF Orange = RGB(255, 147, 56);
constexpr COLORREF Yellow = RGB(237, 232, 91);
constexpr COLORREF Green = RGB(140, 214, 0);

// A trend chart of 0 to 100 across and 0 to 10 up, with one line at y = 2.
struct RenderFixture : testing::Test
{
    RenderFixture()
    {
        chart.EnableRepaint(false);
        left = chart.AddNumericAxis();
        auto bottomAxis = std::make_unique<CChartStandardAxis>();
        // Taken before the move, which leaves bottomAxis empty; the chart owns the axis from then
        // on.
        bottom = bottomAxis.get();
        chart.AttachAxis(std::move(bottomAxis), ChartAxisPosition::Bottom);
        ChartFontInfo font(u"DejaVu Sans", 100);
        chart.GetTitle()->SetFont(font);
        chart.GetTitle()->AddLine(u"Pump 1");
        left->GetLabel()->SetFont(100, u"DejaVu Sans");
        left->GetLabel()->SetText(u"mm/s");
        serie = chart.AddLineSerie();
        serie->SetPointOrder(PointOrder::None);
        serie->AddPoint({0.0, 2.0, 0});
        serie->AddPoint({100.0, 2.0, 0});
        left->SetMinMax(0.0, 10.0);
        bottom->SetMinMax(0.0, 100.0);
        chart.EnableRepaint(true);
    }

    // The tests call these after RenderToBitmap, so that the pixels are those of the layout that
    // was drawn.
    [[nodiscard]] int X(double value) const { return bottom->ValueToPixel(value); }
    [[nodiscard]] int Y(double value) const { return left->ValueToPixel(value); }

    CQuorvikChartCtrl chart;
    CChartStandardAxis* left = nullptr;
    CChartStandardAxis* bottom = nullptr;
    CChartLineSerie* serie = nullptr;
};

TEST_F(RenderFixture, BitmapShowsTheLineOverTheBands)
{
    chart.SetLevel(0, 8.0);
    chart.SetLevel(1, 6.0);
    chart.SetLevel(2, 4.0);
    chart.SetLevel(3, CQuorvikChartCtrl::LEVEL_NOT_SET);
    const OwnedBitmap bitmap(chart.RenderToBitmap(CRect(0, 0, 400, 300)));
    ASSERT_NE(bitmap.bitmap, nullptr);
    const QImage& image = bitmap.Image();
    ASSERT_EQ(image.size(), QSize(400, 300));

    const int x = X(55.0);
    EXPECT_EQ(At(image, x, Y(9.5)), Red);
    EXPECT_EQ(At(image, x, Y(7.5)), Orange);
    EXPECT_EQ(At(image, x, Y(5.5)), Yellow);
    EXPECT_EQ(At(image, x, Y(3.5)), Green);
    EXPECT_EQ(At(image, x, Y(0.5)), Green); // the unset last level leaves green to the bottom
    EXPECT_EQ(At(image, x, Y(2.0)), CChartCtrl::SeriePalette[0]);
    EXPECT_EQ(At(image, X(25.0), Y(2.0)), CChartCtrl::SeriePalette[0]);

    // Every pixel has to be opaque. ASSERT stops at the first bad one instead of reporting up to
    // 120000.
    for (int yy = 0; yy < image.height(); ++yy)
        for (int xx = 0; xx < image.width(); ++xx)
            ASSERT_EQ(qAlpha(image.pixel(xx, yy)), 255) << xx << "," << yy;
}

TEST_F(RenderFixture, UnsetLevelsDrawNoBand)
{
    // A band starts at its own level; when that is unset, the band is gone and the one above runs
    // on. With only level 1 set, red reaches down to 5 and yellow fills the rest.
    chart.SetLevel(0, CQuorvikChartCtrl::LEVEL_NOT_SET);
    chart.SetLevel(1, 5.0);
    chart.SetLevel(2, CQuorvikChartCtrl::LEVEL_NOT_SET);
    chart.SetLevel(3, CQuorvikChartCtrl::LEVEL_NOT_SET);
    const OwnedBitmap bitmap(chart.RenderToBitmap(CRect(0, 0, 400, 300)));
    ASSERT_NE(bitmap.bitmap, nullptr);
    const QImage& image = bitmap.Image();
    std::set<COLORREF> column;
    const int x = X(55.0);
    for (int y = Y(10.0) + 1; y < Y(0.0); ++y)
        column.insert(At(image, x, y));
    EXPECT_EQ(column.count(Orange), 0u);
    EXPECT_EQ(column.count(Green), 0u);
    EXPECT_EQ(At(image, x, Y(7.5)), Red);
    EXPECT_EQ(At(image, x, Y(3.5)), Yellow);
}

struct BandCase
{
    const char* name;
    std::array<double, 4> levels;
    double minimum;
    double maximum;
    std::vector<CQuorvikChartCtrl::Band> bands;
};

TEST(CQuorvikChartCtrl, BandRectanglesForSetAndUnsetLevels)
{
    const double unset = CQuorvikChartCtrl::LEVEL_NOT_SET;
    // The plot is 200 pixels high with its bottom at 210, so over 0 to 10 a unit is 20 pixels and
    // level 7 lies at 210 - 140 = 70. Levels beyond the range are held at the edge: 12 at pixel 10
    // and -3 at 210. That leaves bands without height, which stay in the list. In the last case a
    // unit is 2 pixels, so 80 lies at 50, and the yellow band from 0 to 80 is turned round to
    // 50..210.
    const BandCase cases[] = {
        {"all set",
         {7, 5, 3, 0},
         0,
         10,
         {{10, 70, Red}, {70, 110, Orange}, {110, 150, Yellow}, {150, 210, Green}, {210, 210, Yellow}}},
        {"last unset",
         {7, 5, 3, unset},
         0,
         10,
         {{10, 70, Red}, {70, 110, Orange}, {110, 150, Yellow}, {150, 210, Green}}},
        {"first unset",
         {unset, 5, 3, 0},
         0,
         10,
         {{10, 110, Red}, {110, 150, Yellow}, {150, 210, Green}, {210, 210, Yellow}}},
        {"none set", {unset, unset, unset, unset}, 0, 10, {{10, 210, Red}}},
        {"beyond the range",
         {12, 5, -3, unset},
         0,
         10,
         {{10, 10, Red}, {10, 110, Orange}, {110, 210, Yellow}, {210, 210, Green}}},
        {"empty range", {7, 5, unset, unset}, 4, 4, {{10, 210, Red}, {210, 210, Orange}, {210, 210, Yellow}}},
        // Warning high 80 over 0..100 with the unused levels left at 0: the upside-down
        // zone between 80 and 0 is still filled, so red stays above 80.
        {"out of order",
         {unset, 0, 80, 0},
         0,
         100,
         {{10, 210, Red}, {50, 210, Yellow}, {50, 210, Green}, {210, 210, Yellow}}},
    };
    CQuorvikChartCtrl chart;
    const CRect plot(40, 10, 340, 210);
    for (const BandCase& c : cases)
    {
        for (int i = 0; i < 4; ++i)
            chart.SetLevel(i, c.levels[static_cast<size_t>(i)]);
        const auto bands = chart.ComputeBands(plot, c.minimum, c.maximum);
        // The loop below indexes both lists, so a different size has to end the test.
        ASSERT_EQ(bands.size(), c.bands.size()) << c.name;
        for (size_t i = 0; i < bands.size(); ++i)
        {
            EXPECT_EQ(bands[i].top, c.bands[i].top) << c.name << " " << i;
            EXPECT_EQ(bands[i].bottom, c.bands[i].bottom) << c.name << " " << i;
            EXPECT_EQ(bands[i].colour, c.bands[i].colour) << c.name << " " << i;
        }
    }
    // A plot that lies wholly above pixel 0 gets no bands, though it is 15 pixels high.
    EXPECT_TRUE(chart.ComputeBands(CRect(0, -20, 10, -5), 0, 10).empty());
}

TEST_F(RenderFixture, AutoScaleGivesHeadroomAboveTheData)
{
    // The range is widened to include 0, and a fifth of it is added above the largest value: -3 to
    // 5 spans 8, so 5 + 1.6 = 6.6, and 2 to 6 counts as 0 to 6, so 7.2. Values that are all 0 get
    // a span of 0.001, and no points at all give 0 to 24.
    const struct
    {
        std::vector<double> values;
        double minimum;
        double maximum;
    } cases[] = {
        {{2, 6}, 0, 7.2}, {{-3, 5}, -3, 6.6}, {{4, 4}, 0, 4.8}, {{0, 0}, 0, 0.001}, {{}, 0, 24},
    };
    for (const auto& c : cases)
    {
        serie->RemoveAllPoints();
        for (const double value : c.values)
            serie->AddPoint({1.0, value, 0});
        chart.AutoScaleLeftAxis(serie);
        EXPECT_DOUBLE_EQ(left->GetMin(), c.minimum);
        EXPECT_NEAR(left->GetMax(), c.maximum, 1e-12);
        EXPECT_EQ(left->GetUndoMax(), left->GetMax());
    }
    chart.SetAutoScale(false);
    chart.AutoScaleLeftAxis(serie);
    EXPECT_NEAR(left->GetMax(), 24.0, 1e-12);
}

TEST_F(RenderFixture, DecimatedLineDrawsTheSamePixelsAsEveryPoint)
{
    serie->RemoveAllPoints();
    unsigned seed = 12345;
    for (int i = 0; i < 20000; ++i)
    {
        // The fixed seed gives the same points in each run, and unsigned arithmetic wraps by
        // definition. The values lie between 1.00 and 8.99, inside the plot. 20000 points over 100
        // units leave at least 40 to a pixel column, as the plot is at most 500 wide.
        seed = seed * 1103515245u + 12345u;
        serie->AddPoint({i / 200.0, 1.0 + (seed >> 16) % 800 / 100.0, 0});
    }
    serie->AddPoint({150.0, 30.0, 0}); // leaves the plot: the cut line ends at its edge
    chart.SetLevel(0, CQuorvikChartCtrl::LEVEL_NOT_SET);
    const OwnedBitmap reduced(chart.RenderToBitmap(CRect(0, 0, 500, 300)));
    serie->SetDecimation(false);
    const OwnedBitmap full(chart.RenderToBitmap(CRect(0, 0, 500, 300)));
    ASSERT_NE(reduced.bitmap, nullptr);
    ASSERT_NE(full.bitmap, nullptr);
    EXPECT_TRUE(reduced.Image() == full.Image());
}

// Shapes of data with many points to a pixel column: columns whose last
// point is their highest or lowest, flat stretches, lines that leave the plot
// inside a column, and a walk back and forth across columns.
TEST_F(RenderFixture, DecimationKeepsThePixelsOfEveryShapeOfData)
{
    // The steps change every 37 points, fewer than the 40 or more of one column. The fourth shape
    // swings from -2 to 12 around a range of 0 to 10, and the fifth moves x between 10 and 90, so
    // that points also come in falling order of x.
    const struct
    {
        const char* name;
        std::function<SChartXYPoint(int)> point;
    } cases[] = {
        {"slow ramps",
         [](int i) {
             return SChartXYPoint{i / 200.0, 5.0 + 4.0 * std::sin(i / 3000.0), 0};
         }},
        {"flat",
         [](int i) {
             return SChartXYPoint{i / 200.0, 3.0, 0};
         }},
        {"steps",
         [](int i) {
             return SChartXYPoint{i / 200.0, 2.0 + (i / 37) % 3, 0};
         }},
        {"over the edges",
         [](int i) {
             return SChartXYPoint{i / 200.0, 5.0 + 7.0 * std::sin(i / 40.0), 0};
         }},
        {"back and forth",
         [](int i) {
             return SChartXYPoint{50.0 + 40.0 * std::sin(i / 500.0), 5.0 + std::sin(i / 7.0), 0};
         }},
    };
    chart.SetLevel(0, CQuorvikChartCtrl::LEVEL_NOT_SET);
    for (const auto& c : cases)
    {
        serie->RemoveAllPoints();
        for (int i = 0; i < 20000; ++i)
            serie->AddPoint(c.point(i));
        // The case before left decimation off.
        serie->SetDecimation(true);
        const OwnedBitmap reduced(chart.RenderToBitmap(CRect(0, 0, 500, 300)));
        serie->SetDecimation(false);
        const OwnedBitmap full(chart.RenderToBitmap(CRect(0, 0, 500, 300)));
        ASSERT_NE(reduced.bitmap, nullptr);
        ASSERT_NE(full.bitmap, nullptr);
        EXPECT_TRUE(reduced.Image() == full.Image()) << c.name;
    }
}

TEST_F(RenderFixture, DeepZoomDrawsTheLineAcrossThePlot)
{
    serie->RemoveAllPoints();
    serie->AddPoint({-1e9, 5.0, 0});
    serie->AddPoint({1e9, 5.0, 0});
    // The end points now lie 1e12 times the shown range away, far more pixels than a 32-bit int
    // can hold, and the part inside the plot must still appear at its place.
    bottom->SetMinMax(0.0, 0.001);
    chart.SetLevel(0, CQuorvikChartCtrl::LEVEL_NOT_SET);
    const OwnedBitmap bitmap(chart.RenderToBitmap(CRect(0, 0, 400, 300)));
    ASSERT_NE(bitmap.bitmap, nullptr);
    const QImage& image = bitmap.Image();
    const int y = Y(5.0);
    for (const double v : {0.0001, 0.0005, 0.0009})
        EXPECT_EQ(At(image, X(v), y), CChartCtrl::SeriePalette[0]) << v;
}

} // namespace

// The trend line's two-pixel pen writes rows and columns of pixels directly
// into a 32-bit image; a 24-bit image has them stroked by the painter. Both
// must give the same pixels for either direction and any length, across a
// hole in the clip and past its edges.
TEST(TwoPixelPen, StraightLinesMatchThePaintersStroke)
{
    constexpr int Size = 40;
    std::vector<std::pair<QPoint, QPoint>> lines;
    // Makes 2160 upright and level lines. The starts at -3 and 35 lead some of them over the edges
    // of the 40-pixel image, and each is drawn from both ends.
    for (int length = 1; length <= 9; ++length)
        for (int at = -2; at < Size + 2; at += 3)
            for (const int start : {-3, 2, 17, 35})
            {
                lines.emplace_back(QPoint(at, start), QPoint(at, start + length));
                lines.emplace_back(QPoint(at, start + length), QPoint(at, start));
                lines.emplace_back(QPoint(start, at), QPoint(start + length, at));
                lines.emplace_back(QPoint(start + length, at), QPoint(start, at));
            }
    lines.emplace_back(QPoint(5, 5), QPoint(30, 12)); // slanted: stroked on both
    const auto draw = [&](QImage::Format format, const std::pair<QPoint, QPoint>& line, bool holed)
    {
        QImage image(Size, Size, format);
        image.fill(Qt::white);
        CDC dc;
        EXPECT_TRUE(dc.AttachDevice(&image, false));
        if (holed)
        {
            dc.IntersectClipRect(4, 6, 34, 32);
            dc.ExcludeClipRect(15, 14, 22, 21);
        }
        CPen pen;
        EXPECT_TRUE(pen.CreatePen(PS_SOLID, 2, RGB(10, 20, 30)));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(line.first.x(), line.first.y());
        dc.LineTo(line.second.x(), line.second.y());
        // The old pen goes back first, since pen is destroyed before dc, and the DC is deleted
        // before the image is read.
        dc.SelectObject(old);
        dc.DeleteDC();
        // One format for both, so that only the pixels can make a difference.
        return image.convertToFormat(QImage::Format_RGB32);
    };
    for (const bool holed : {false, true})
    {
        int different = 0;
        for (const auto& line : lines)
        {
            // The count goes up only for a pair that differs, as || stops at a match. Past five,
            // differences are still counted but no longer described, separately for each kind of
            // clip.
            if (draw(QImage::Format_RGB32, line, holed) == draw(QImage::Format_RGB888, line, holed) ||
                ++different > 5)
                continue;
            ADD_FAILURE() << (holed ? "clipped " : "") << line.first.x() << "," << line.first.y() << " -> "
                          << line.second.x() << "," << line.second.y();
        }
        EXPECT_EQ(different, 0);
    }
}
