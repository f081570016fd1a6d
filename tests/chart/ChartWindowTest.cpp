/*
 * Drives a real chart window with mouse messages, resizing, bitmap rendering and printing, and
 * checks the axis ranges, the number of renderings and the images that result. The fixture builds
 * a 400 by 300 chart with two axes and eleven points while repainting is off, then turns it on and
 * pumps events so that the layout is there before a test maps pixels to values. Tests of zooming
 * and panning read their expected values before they act, because both change that mapping.
 */
#include "chart/ChartLineSerie.h"
#include "chart/ChartStandardAxis.h"
#include "chart/QuorvikChartCtrl.h"

#include "platform/ui/testing/GuiTest.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Counts full renderings, to see when the chart draws.
class CCountingChart : public CQuorvikChartCtrl
{
public:
    void RenderChart(CDC* dc, CRect rect) override
    {
        ++renders;
        CQuorvikChartCtrl::RenderChart(dc, rect);
    }
    int renders = 0;
};

struct WindowFixture : testing::Test
{
    WindowFixture()
    {
        EXPECT_TRUE(
            host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
        EXPECT_TRUE(
            chart.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), &host, 0));
        chart.MoveWindow(0, 0, 400, 300);
        chart.EnableRepaint(false);
        left = chart.AddNumericAxis();
        auto axis = std::make_unique<CChartStandardAxis>();
        // The pointer is kept because the next line hands ownership of the axis to the chart.
        bottom = axis.get();
        chart.AttachAxis(std::move(axis), ChartAxisPosition::Bottom);
        serie = chart.AddLineSerie();
        serie->SetPointOrder(PointOrder::None);
        for (int i = 0; i <= 10; ++i)
            serie->AddPoint({i * 10.0, 2.0 + i % 3, 0});
        bottom->SetMinMax(0.0, 100.0);
        // The largest Y is 4 and the scale ends a fifth above it. Its lower end is 0 although the
        // smallest Y is 2.
        chart.AutoScaleLeftAxis(serie); // 0 to 4.8
        chart.EnableRepaint(true);
        platform::ui::testing::PumpEvents();
    }
    ~WindowFixture() override
    {
        chart.DestroyWindow();
        host.DestroyWindow();
    }

    void Mouse(UINT message, int x, int y, WPARAM keys = 0)
    {
        // SendMessage returns after the chart has handled the message, so a test can read the axes
        // right away.
        chart.SendMessage(message, keys, MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    }
    void Drag(UINT down, UINT up, CPoint from, CPoint to)
    {
        Mouse(down, from.x, from.y);
        Mouse(WM_MOUSEMOVE, (from.x + to.x) / 2, (from.y + to.y) / 2);
        Mouse(WM_MOUSEMOVE, to.x, to.y);
        Mouse(up, to.x, to.y);
    }

    CWnd host;
    CCountingChart chart;
    CChartStandardAxis* left = nullptr;
    CChartStandardAxis* bottom = nullptr;
    CChartLineSerie* serie = nullptr;
};

TEST_F(WindowFixture, ZoomDragShowsTheValuesUnderTheRectangle)
{
    const CPoint from(120, 60);
    const CPoint to(260, 180);
    const double x0 = bottom->PixelToValue(from.x);
    const double x1 = bottom->PixelToValue(to.x);
    // Pixel rows grow downwards, so the lower edge of the rectangle, to.y, gives the smaller
    // value.
    const double y0 = left->PixelToValue(to.y);
    const double y1 = left->PixelToValue(from.y);
    Drag(WM_LBUTTONDOWN, WM_LBUTTONUP, from, to);
    EXPECT_DOUBLE_EQ(bottom->GetMin(), x0);
    EXPECT_DOUBLE_EQ(bottom->GetMax(), x1);
    EXPECT_DOUBLE_EQ(left->GetMin(), y0);
    EXPECT_DOUBLE_EQ(left->GetMax(), y1);
    EXPECT_FALSE(chart.IsZooming());

    // Dragging leftwards goes back to the undo range, here the auto-scaled one.
    Drag(WM_LBUTTONDOWN, WM_LBUTTONUP, CPoint(200, 100), CPoint(150, 120));
    EXPECT_EQ(bottom->GetMin(), 0.0);
    EXPECT_EQ(bottom->GetMax(), 100.0);
    EXPECT_EQ(left->GetMin(), 0.0);
    EXPECT_NEAR(left->GetMax(), 4.8, 1e-12);
}

TEST_F(WindowFixture, DragWithoutWidthOrHeightZoomsNothing)
{
    Drag(WM_LBUTTONDOWN, WM_LBUTTONUP, CPoint(100, 60), CPoint(100, 160));
    Drag(WM_LBUTTONDOWN, WM_LBUTTONUP, CPoint(100, 60), CPoint(200, 60));
    EXPECT_EQ(bottom->GetMin(), 0.0);
    EXPECT_EQ(bottom->GetMax(), 100.0);
}

TEST_F(WindowFixture, RightDragPansTowardsSmallerValues)
{
    // The values that 50 columns and 10 rows cover. The plot follows the pointer, so moving it
    // right and up lowers both ranges by these amounts.
    const double step = bottom->PixelToValue(250) - bottom->PixelToValue(200);
    const double rise = left->PixelToValue(140) - left->PixelToValue(150);
    // One step: each step maps its pixels on the layout the previous one left.
    Mouse(WM_RBUTTONDOWN, 200, 150);
    Mouse(WM_MOUSEMOVE, 250, 140);
    Mouse(WM_RBUTTONUP, 250, 140);
    EXPECT_NEAR(bottom->GetMin(), -step, 1e-9);
    EXPECT_NEAR(bottom->GetMax(), 100.0 - step, 1e-9);
    EXPECT_NEAR(left->GetMin(), -rise, 1e-9);
    EXPECT_FALSE(chart.IsPanning());
    EXPECT_EQ(bottom->GetUndoMin(), 0.0); // panning leaves the undo range
}

TEST_F(WindowFixture, RenderingABitmapKeepsTheScreenGeometryForTheNextZoom)
{
    const CPoint from(120, 60);
    const CPoint to(260, 180);
    const double x0 = bottom->PixelToValue(from.x);
    const double x1 = bottom->PixelToValue(to.x);
    // Needs a layout for 900 by 1000. If that stayed in place, the same mouse pixels would zoom to
    // other values afterwards.
    HBITMAP bitmap = chart.RenderToBitmap(CRect(0, 0, 900, 1000));
    ASSERT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    Drag(WM_LBUTTONDOWN, WM_LBUTTONUP, from, to);
    EXPECT_DOUBLE_EQ(bottom->GetMin(), x0);
    EXPECT_DOUBLE_EQ(bottom->GetMax(), x1);
}

TEST_F(WindowFixture, SuspendedRepaintsDrawOnceWhenTheLastSuspensionEnds)
{
    chart.renders = 0;
    // Suspensions nest: the first release leaves one open and draws nothing, and the second draws
    // both changes at once. The counter reads 1 when no suspension is open.
    chart.EnableRepaint(false);
    chart.EnableRepaint(false);
    chart.SetBorderColor(RGB(1, 2, 3));
    bottom->SetMinMax(0.0, 50.0);
    chart.EnableRepaint(true);
    EXPECT_EQ(chart.renders, 0);
    chart.EnableRepaint(true);
    EXPECT_EQ(chart.renders, 1);
    EXPECT_EQ(chart.GetRepaintCounter(), 1);
}

TEST_F(WindowFixture, ResizeMakesABitmapOfTheNewClientSize)
{
    chart.MoveWindow(0, 0, 320, 200);
    platform::ui::testing::PumpEvents();
    const QImage* image = chart.GetMemoryImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(320, 200));
}

TEST_F(WindowFixture, ZoomRectangleStaysOutOfTheBitmap)
{
    chart.SetZoomRectColor(RGB(1, 254, 3));
    Mouse(WM_LBUTTONDOWN, 120, 60);
    Mouse(WM_MOUSEMOVE, 260, 180);
    ASSERT_TRUE(chart.IsZooming());
    const QImage* image = chart.GetMemoryImage();
    ASSERT_NE(image, nullptr);
    // Row 60 is the top edge of the rectangle, between x 120 and 260, where its colour would show.
    // The mask drops the pixel's alpha byte.
    for (int x = 125; x < 255; x += 10)
        EXPECT_NE(image->pixel(x, 60) & 0xFFFFFF, 0x01FE03u) << x;
    // Ends the drag, so the window is not destroyed in the middle of a zoom.
    Mouse(WM_LBUTTONUP, 260, 180);
}

TEST_F(WindowFixture, SeriesTakeThePaletteInTurn)
{
    // With the fixture's serie these make ten, the length of the palette, so the next one starts
    // again at red.
    for (int i = 1; i < 10; ++i)
        (void)chart.AddLineSerie();
    CChartLineSerie* eleventh = chart.AddLineSerie();
    EXPECT_EQ(eleventh->GetColor(), serie->GetColor());
    EXPECT_EQ(serie->GetColor(), RGB(255, 0, 0));
}

TEST_F(WindowFixture, PrintsOnePageScaledFromTheScreenResolution)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("chart.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(600);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    CChartPrintInfo info;
    info.m_device = &printer;
    const int left = bottom->GetSpanStart();
    ASSERT_TRUE(chart.PrintChart(u"Trend", &info));

    CDC probe;
    ASSERT_TRUE(probe.AttachDevice(&printer, true));
    const int width = probe.GetDeviceCaps(HORZRES);
    // The integer steps run from left to right and each cuts its fraction: 4800 device pixels
    // would give 768 at 96 dots per inch and then 576.
    EXPECT_EQ(chart.GetPrintLogicalSize().cx, width * 96 / 600 * 3 / 4);
    EXPECT_EQ(bottom->GetSpanStart(), left); // the screen layout is back after printing

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary parts of the file do not disturb
    // the search.
    const QString pdf = QString::fromLatin1(file.readAll());
    // The final character class keeps the page tree's /Pages entry out of the count.
    EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
}

TEST_F(WindowFixture, PrintWithoutAPrinterPrintsNothing)
{
    CChartPrintInfo info;
    EXPECT_FALSE(chart.PrintChart(u"Trend", &info));
}

} // namespace
