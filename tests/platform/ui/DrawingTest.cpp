/*
 * Pins down, mostly to the pixel, what the device context draws, measures and reports. The main
 * fixture selects a white bitmap into a memory context; a test draws through the context and then
 * reads the pixels straight from the bitmap's image. Further tests attach a context to a plain
 * image, to a painter or to a PDF writer, where the page calls have to come in order. The
 * remaining ones check saved states, the lifetime of selected objects, conversions of bitmaps,
 * font substitution and the system colours. Shapes use half-open coordinates, so their right and
 * bottom edges stay unpainted.
 */
#include "platform/ui/DC.h"
#include "platform/ui/GlobalData.h"
#include "platform/ui/SysColor.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr COLORREF kWhite = RGB(255, 255, 255);
// Also the colour of the pen a new context starts with, so tests that select no pen look for black
// pixels.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A memory device context over a white bitmap; pixels are read straight from the image.
class MemoryDrawing : public ::testing::Test
{
protected:
    void SetUp() override { Make(40, 30); }

    // The bitmap must be selected before the fill, since the fill paints whatever is selected. A
    // test that needs another size calls TearDown, which deselects the bitmap, and then Make
    // again.
    void Make(int width, int height)
    {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, width, height));
        m_old = m_dc.SelectObject(&m_bitmap);
        ASSERT_NE(m_old, nullptr);
        m_dc.FillSolidRect(0, 0, width, height, kWhite);
    }

    // Puts the first bitmap back, so that m_bitmap is no longer selected when the members are
    // destroyed.
    void TearDown() override { m_dc.SelectObject(m_old); }

    // Refers to the live image: later drawing shows through it, so a test that wants the earlier
    // state takes a copy.
    const QImage& Image() { return *platform::ui::GetBitmapImage(m_bitmap); }

    COLORREF At(int x, int y)
    {
        // Qt and COLORREF keep red and blue in opposite places, so the colour is rebuilt channel
        // by channel.
        const QRgb p = Image().pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }

    // The pixels of colour c, as "x,y" in row order.
    std::vector<std::pair<int, int>> PixelsOf(COLORREF c)
    {
        std::vector<std::pair<int, int>> found;
        // Rows are the outer loop. Expected lists have to be in this order, whatever direction the
        // shape was drawn in.
        for (int y = 0; y < Image().height(); ++y)
            for (int x = 0; x < Image().width(); ++x)
                if (At(x, y) == c)
                    found.emplace_back(x, y);
        return found;
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

using Pixels = std::vector<std::pair<int, int>>;

TEST_F(MemoryDrawing, LinesLeaveOutTheirEndPoint)
{
    struct Case
    {
        POINT from;
        POINT to;
        Pixels expected;
    };
    // The start is painted and the end is not, in either direction: from (6, 4) to (2, 4), column
    // 6 is black and column 2 stays white. A line that ends where it starts paints nothing.
    const Case cases[] = {
        {{2, 2}, {6, 2}, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {{6, 4}, {2, 4}, {{3, 4}, {4, 4}, {5, 4}, {6, 4}}},
        {{1, 5}, {1, 8}, {{1, 5}, {1, 6}, {1, 7}}},
        {{10, 10}, {13, 13}, {{10, 10}, {11, 11}, {12, 12}}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const Case& c : cases)
    {
        m_dc.FillSolidRect(0, 0, 40, 30, kWhite);
        m_dc.MoveTo(c.from);
        m_dc.LineTo(c.to);
        EXPECT_EQ(PixelsOf(kBlack), c.expected)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        // The current position moves to the unpainted end point, so a following LineTo starts
        // there without a gap.
        EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(c.to));
    }
}

TEST_F(MemoryDrawing, PolylineLeavesOutOnlyTheLastPoint)
{
    const POINT points[] = {{2, 2}, {5, 2}, {5, 4}};
    ASSERT_TRUE(m_dc.Polyline(points, 3));
    // The corner (5, 2) is the open end of the first segment, yet it is painted as the start of
    // the second. Only (5, 4) is left out.
    EXPECT_EQ(PixelsOf(kBlack), (Pixels{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}}));
}

TEST_F(MemoryDrawing, RectanglesAreExclusiveAtRightAndBottom)
{
    CBrush red(kRed);
    m_dc.SelectObject(&red);
    ASSERT_TRUE(m_dc.Rectangle(2, 3, 7, 7));
    // Outline on columns 2 and 6, rows 3 and 6; the brush inside.
    EXPECT_EQ(At(2, 3), kBlack);
    EXPECT_EQ(At(6, 6), kBlack);
    EXPECT_EQ(At(6, 3), kBlack);
    EXPECT_EQ(At(3, 4), kRed);
    EXPECT_EQ(At(5, 5), kRed);
    EXPECT_EQ(At(7, 4), kWhite);
    EXPECT_EQ(At(4, 7), kWhite);
    // The shape covers 5 columns and 4 rows, 20 pixels in total: 14 for the outline and 3 x 2 = 6
    // for the inside.
    EXPECT_EQ(PixelsOf(kBlack).size(), 14u);
    EXPECT_EQ(PixelsOf(kRed).size(), 6u);

    // Without a pen the fill is one pixel smaller each way.
    m_dc.FillSolidRect(0, 0, 40, 30, kWhite);
    m_dc.SelectStockObject(NULL_PEN);
    m_dc.Rectangle(2, 3, 7, 7);
    // The fill now covers columns 2 to 5 and rows 3 to 5, which is 4 x 3 = 12 pixels.
    EXPECT_EQ(PixelsOf(kRed).size(), 12u);
    EXPECT_EQ(At(5, 5), kRed);
    EXPECT_EQ(At(6, 5), kWhite);
    EXPECT_EQ(At(5, 6), kWhite);
}

TEST_F(MemoryDrawing, FillsCoverExactlyTheirRectangle)
{
    CBrush red(kRed);
    const CRect rect(3, 4, 8, 6);
    m_dc.FillRect(rect, &red);
    // Columns 3 to 7 and rows 4 to 5: 5 x 2 = 10 pixels, with no outline.
    EXPECT_EQ(PixelsOf(kRed).size(), 10u);
    EXPECT_EQ(At(3, 4), kRed);
    EXPECT_EQ(At(7, 5), kRed);

    m_dc.FillSolidRect(10, 10, 3, 2, RGB(0, 0, 255));
    EXPECT_EQ(PixelsOf(RGB(0, 0, 255)).size(), 6u);
    EXPECT_EQ(m_dc.GetBkColor(), RGB(0, 0, 255)) << "FillSolidRect leaves the background colour set";

    m_dc.FillSolidRect(0, 0, 40, 30, kWhite);
    // The frame is one pixel wide, lies inside the rectangle and is painted with the brush, not
    // with the pen.
    m_dc.FrameRect(CRect(20, 20, 24, 23), &red);
    EXPECT_EQ(PixelsOf(kRed), (Pixels{{20, 20},
                                      {21, 20},
                                      {22, 20},
                                      {23, 20},
                                      {20, 21},
                                      {23, 21},
                                      {20, 22},
                                      {21, 22},
                                      {22, 22},
                                      {23, 22}}));

    m_dc.FillSolidRect(0, 0, 40, 30, kWhite);
    // The first colour takes the top and left edges, the second the bottom and right ones. The
    // corners at top right and bottom left belong to the second.
    m_dc.Draw3dRect(CRect(1, 1, 5, 4), kRed, kBlack);
    EXPECT_EQ(PixelsOf(kRed), (Pixels{{1, 1}, {2, 1}, {3, 1}, {1, 2}}));
    EXPECT_EQ(PixelsOf(kBlack), (Pixels{{4, 1}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));
}

TEST_F(MemoryDrawing, XorDrawingTwiceRestoresThePixels)
{
    // A background of several colours, so that any lost bit shows.
    for (int x = 0; x < 40; x += 5)
        m_dc.FillSolidRect(x, 0, 5, 30, RGB(x * 6, 255 - x * 6, (x * 37) % 256));
    const QImage before = Image().copy();

    struct Case
    {
        const char* name;
        // Run twice for each case, so it has to choose its own mode and objects.
        std::function<void(CDC&)> draw;
    };
    const Case cases[] = {
        {"not-xor rectangle",
         [](CDC& dc)
         {
             // Not-xor keeps or inverts each bit according to the pen, so a second pass with the
             // same pen brings the old bit back.
             dc.SetROP2(R2_NOTXORPEN);
             dc.SelectStockObject(NULL_BRUSH);
             dc.Rectangle(3, 3, 30, 20);
         }},
        {"xor line",
         [](CDC& dc)
         {
             // A pen with mixed bits in each channel, so that the result is more than a plain
             // inversion.
             CPen pen(PS_SOLID, 1, RGB(0x5A, 0xA5, 0x3C));
             CPen* old = dc.SelectObject(&pen);
             dc.SetROP2(R2_XORPEN);
             dc.MoveTo(1, 1);
             dc.LineTo(35, 25);
             // The pen is local to this function, so the former one is selected again before it is
             // destroyed.
             dc.SelectObject(old);
         }},
        {"inverted rectangle", [](CDC& dc) { dc.InvertRect(CRect(4, 4, 20, 12)); }},
        {"focus rectangle", [](CDC& dc) { dc.DrawFocusRect(CRect(2, 2, 25, 15)); }},
    };
    for (const Case& c : cases)
    {
        // Each case changes the drawing mode or the selected brush; restoring keeps that from
        // reaching the next case.
        const int saved = m_dc.SaveDC();
        c.draw(m_dc);
        // Without this, a case that draws nothing would pass the comparison after the second pass.
        EXPECT_NE(Image(), before) << c.name << " changed nothing";
        c.draw(m_dc);
        EXPECT_EQ(Image(), before) << c.name;
        m_dc.RestoreDC(saved);
    }
    EXPECT_EQ(m_dc.GetROP2(), R2_COPYPEN);
}

TEST_F(MemoryDrawing, TextLiesInsideItsMeasuredExtent)
{
    CFont font;
    // Without antialiasing a pixel is either ink or background, so ink can be told by a plain
    // comparison with white.
    ASSERT_TRUE(font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                NONANTIALIASED_QUALITY, 0, u"Arial"));
    TearDown();
    Make(200, 80);
    m_dc.SelectObject(&font);
    m_dc.SetBkMode(TRANSPARENT);
    // Holds tall letters, letters with descenders and a bar, to reach for the upper and lower
    // limits of the box.
    const CString text(u"Hgjy|Wq");
    const CSize extent = m_dc.GetTextExtent(text);
    TEXTMETRIC metrics;
    ASSERT_TRUE(m_dc.GetTextMetrics(&metrics));
    EXPECT_EQ(extent.cy, metrics.tmHeight);
    EXPECT_GT(extent.cx, 30);
    EXPECT_GE(metrics.tmHeight, 16);

    struct Case
    {
        UINT align;
        CRect box; // where the text must lie, from the reference point (100, 40)
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, CRect(100, 40, 100 + extent.cx, 40 + extent.cy)},
        {TA_RIGHT | TA_BOTTOM, CRect(100 - extent.cx, 40 - extent.cy, 100, 40)},
        {TA_LEFT | TA_BASELINE, CRect(100, 40 - metrics.tmAscent, 100 + extent.cx, 40 + metrics.tmDescent)},
    };
    for (const Case& c : cases)
    {
        m_dc.FillSolidRect(0, 0, 200, 80, kWhite);
        m_dc.SetTextAlign(c.align);
        ASSERT_TRUE(m_dc.TextOut(100, 40, text));
        int inked = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 200; ++x)
                if (At(x, y) != kWhite)
                {
                    ++inked;
                    EXPECT_TRUE(c.box.PtInRect(CPoint(x, y)))
                        << "align " << c.align << " ink at " << x << "," << y;
                }
        // Guards against a pass in which no ink was drawn at all.
        EXPECT_GT(inked, 40) << "align " << c.align;
    }
}

// Widths are kept per font: switching fonts back and forth, or the scale of
// the mapping, must measure each text in the font and scale in use.
TEST_F(MemoryDrawing, TextExtentsFollowTheFontAndTheScale)
{
    CFont small;
    CFont large;
    ASSERT_TRUE(small.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial"));
    ASSERT_TRUE(large.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial"));
    const CString text(u"12:00:00");
    CFont* old = m_dc.SelectObject(&small);
    const CSize first = m_dc.GetTextExtent(text);
    m_dc.SelectObject(&large);
    const CSize big = m_dc.GetTextExtent(text);
    const CSize other = m_dc.GetTextExtent(CString(u"12:00"));
    m_dc.SelectObject(&small);
    // Measured again after the larger font was in use, the first size must come back and not a
    // width remembered for the other font.
    EXPECT_EQ(m_dc.GetTextExtent(text), first);
    EXPECT_GT(big.cx, 2 * first.cx);
    EXPECT_LT(other.cx, big.cx);

    m_dc.SetMapMode(MM_ANISOTROPIC);
    m_dc.SetWindowExt(1, 1);
    // One logical unit is now two pixels. The text is set at twice the size in pixels and the
    // result divided by two, so rounding may shift it a little.
    m_dc.SetViewportExt(2, 2);
    m_dc.SelectObject(&large);
    const CSize scaled = m_dc.GetTextExtent(text);
    EXPECT_NEAR(scaled.cx, big.cx, 2) << "twice the pixels, the same logical width";
    m_dc.SelectObject(old);
}

TEST_F(MemoryDrawing, TextWithAnEscapementRunsUpwards)
{
    TearDown();
    Make(80, 120);
    CFont font;
    // The angle is in tenths of a degree, so 900 turns the text by 90 degrees.
    ASSERT_TRUE(font.CreateFont(-14, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                NONANTIALIASED_QUALITY, 0, u"Arial"));
    m_dc.SelectObject(&font);
    m_dc.SetBkMode(TRANSPARENT);
    const CString text(u"Level 3");
    // The extent is that of the unturned text. In the box below, its width therefore counts
    // upwards and its height to the right.
    const CSize extent = m_dc.GetTextExtent(text);
    ASSERT_TRUE(m_dc.TextOut(30, 100, text));
    // The baseline runs up from the reference point; the text's top faces left.
    const CRect box(30, 100 - extent.cx, 30 + extent.cy, 101);
    int inked = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 80; ++x)
            if (At(x, y) != kWhite)
            {
                ++inked;
                EXPECT_TRUE(box.PtInRect(CPoint(x, y))) << x << "," << y;
            }
    EXPECT_GT(inked, 30);
}

TEST_F(MemoryDrawing, OpaqueTextFillsItsBoxWithTheBackground)
{
    m_dc.SetBkColor(kRed);
    m_dc.SetBkMode(OPAQUE);
    m_dc.TextOut(2, 2, CString(u"ab"));
    const CSize extent = m_dc.GetTextExtent(CString(u"ab"));
    EXPECT_EQ(At(2, 2), kRed);
    // The last column and row of the background box are one less than the extent, and the pixel
    // after them stays white.
    EXPECT_EQ(At(2 + extent.cx - 1, 2 + extent.cy - 1), kRed);
    EXPECT_EQ(At(2 + extent.cx, 2), kWhite);
}

TEST_F(MemoryDrawing, DrawTextPlacesAndMeasures)
{
    TearDown();
    Make(200, 60);
    const CString text(u"Level");
    const CSize extent = m_dc.GetTextExtent(text);

    // Starts without any size, so that the measured width and height come from the text alone.
    CRect measured(10, 10, 10, 10);
    const int height = m_dc.DrawText(text, measured, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(height, extent.cy);
    EXPECT_EQ(measured, CRect(10, 10, 10 + extent.cx, 10 + extent.cy));
    EXPECT_TRUE(PixelsOf(kBlack).empty()) << "DT_CALCRECT draws nothing";

    // Right and bottom aligned: the background box ends at the rectangle's corner.
    m_dc.SetBkColor(kRed);
    CRect box(0, 0, 150, 50);
    const int offset = m_dc.DrawText(text, box, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    // With bottom alignment the result is the distance from the top of the rectangle to the lower
    // edge of the text, here the full 50.
    EXPECT_EQ(offset, 50);
    EXPECT_EQ(At(149, 49), kRed);
    EXPECT_EQ(At(150 - extent.cx, 50 - extent.cy), kRed);
    EXPECT_EQ(At(150 - extent.cx - 1, 49), kWhite);
    EXPECT_EQ(At(150, 49), kWhite);

    // Wide enough for one "Level" but not for two, so the text breaks at the space into two lines.
    // The height of 10 does not limit the measurement.
    CRect wrapped(0, 0, extent.cx + 2, 10);
    const CString two(u"Level Level");
    EXPECT_EQ(m_dc.DrawText(two, wrapped, DT_CALCRECT | DT_WORDBREAK), 2 * extent.cy);
}

// A label in a rectangle of exactly its measured width is drawn whole; a narrower one is cut.
TEST_F(MemoryDrawing, EllipsisOnlyWhereTheTextDoesNotFit)
{
    TearDown();
    Make(200, 30);
    for (const char16_t* label : {u"Pump", u"Motor", u"Fan 2", u"Gearbox", u"Bearing DE", u"Level"})
    {
        const CString text(label);
        const CSize extent = m_dc.GetTextExtent(text);
        CRect exact(0, 0, extent.cx, extent.cy);
        m_dc.DrawText(text, exact, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
        EXPECT_EQ(exact.Width(), extent.cx) << QString::fromUtf16(label).toStdString();

        m_dc.FillSolidRect(0, 0, 200, 30, kWhite);
        CRect box(0, 0, extent.cx, extent.cy);
        m_dc.DrawText(text, box, DT_SINGLELINE | DT_NOPREFIX);
        // A copy is needed because the next fill and text go into the same image.
        const QImage plain = Image().copy();
        m_dc.FillSolidRect(0, 0, 200, 30, kWhite);
        m_dc.DrawText(text, box, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        EXPECT_TRUE(Image() == plain) << QString::fromUtf16(label).toStdString();

        // Three pixels short, so the text has to be cut and the measured width must stay within
        // the rectangle.
        CRect narrow(0, 0, extent.cx - 3, extent.cy);
        m_dc.DrawText(text, narrow, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
        EXPECT_LE(narrow.Width(), extent.cx - 3) << QString::fromUtf16(label).toStdString();
    }
}

TEST_F(MemoryDrawing, MetricMappingLandsOnDevicePixels)
{
    TearDown();
    Make(400, 400);
    // The pixel values below hold only for 96 dots per inch, so the test stops if that is not
    // given.
    ASSERT_EQ(m_dc.GetDeviceCaps(LOGPIXELSX), 96);
    m_dc.SetMapMode(MM_LOMETRIC);
    // Tenths of a millimetre, y upwards: 10 mm is 37.8 pixels at 96 dots per inch.
    POINT p[] = {{100, -100}, {254, -508}, {0, 0}};
    m_dc.LPtoDP(p, 3);
    // 100 x 96 / 254 = 37.8, rounded to 38. A full inch of 254 units gives 96, and two inches
    // downwards give 192.
    EXPECT_EQ(p[0].x, 38);
    EXPECT_EQ(p[0].y, 38);
    EXPECT_EQ(p[1].x, 96);
    EXPECT_EQ(p[1].y, 192);
    EXPECT_EQ(p[2].x, 0);

    m_dc.FillSolidRect(CRect(100, -100, 200, -200), kRed);
    const Pixels red = PixelsOf(kRed);
    ASSERT_FALSE(red.empty());
    EXPECT_EQ(red.front(), std::make_pair(38, 38));
    // The far edge is 200 x 96 / 254 = 75.6, rounded to 76 and left out, so the last red pixel is
    // at 75.
    EXPECT_EQ(red.back(), std::make_pair(75, 75));

    POINT back{96, 192};
    m_dc.DPtoLP(&back);
    EXPECT_EQ(back.x, 254);
    EXPECT_EQ(back.y, -508);
}

TEST_F(MemoryDrawing, AnisotropicMappingScalesAndMovesTheOrigin)
{
    TearDown();
    Make(100, 100);
    m_dc.SetMapMode(MM_ANISOTROPIC);
    m_dc.SetWindowExt(1000, 1000);
    m_dc.SetViewportExt(100, 50);
    m_dc.SetViewportOrg(10, 20);
    m_dc.FillSolidRect(CRect(0, 0, 100, 100), kRed);
    // A unit is 100 / 1000 = 0.1 pixel across and 50 / 1000 = 0.05 pixel down, so 100 x 100 units
    // become 10 x 5 pixels, moved to start at (10, 20).
    EXPECT_EQ(PixelsOf(kRed).size(), 50u);
    EXPECT_EQ(At(10, 20), kRed);
    EXPECT_EQ(At(19, 24), kRed);
    EXPECT_EQ(At(20, 24), kWhite);
    EXPECT_EQ(At(19, 25), kWhite);
    // A fixed-size text font comes out in device pixels scaled by the mapping.
    CFont font;
    font.CreateFont(-200, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    m_dc.SelectObject(&font);
    TEXTMETRIC metrics;
    m_dc.GetTextMetrics(&metrics);
    // The font is 200 x 0.05 = 10 pixels high, so one pixel is worth 20 logical units. That is why
    // the tolerance is so wide.
    EXPECT_NEAR(metrics.tmHeight, 230, 40) << "logical units";
}

TEST_F(MemoryDrawing, ClippingAndSavedStates)
{
    const int saved = m_dc.SaveDC();
    m_dc.IntersectClipRect(5, 5, 10, 8);
    m_dc.SetTextColor(kRed);
    CRect box;
    EXPECT_EQ(m_dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(5, 5, 10, 8));
    m_dc.FillSolidRect(0, 0, 40, 30, kBlack);
    // The fill asks for the whole bitmap, but only the clip of 5 x 3 pixels takes it.
    EXPECT_EQ(PixelsOf(kBlack).size(), 15u);
    EXPECT_EQ(At(5, 5), kBlack);
    EXPECT_EQ(At(10, 7), kWhite);

    // Brings back the clip and the text colour together; the next fill reaches all 40 x 30 = 1200
    // pixels.
    ASSERT_TRUE(m_dc.RestoreDC(saved));
    EXPECT_EQ(m_dc.GetTextColor(), kBlack);
    m_dc.FillSolidRect(0, 0, 40, 30, kBlack);
    EXPECT_EQ(PixelsOf(kBlack).size(), 1200u);
    EXPECT_FALSE(m_dc.RestoreDC(saved)) << "a state is restored once";

    CRgn region;
    region.CreateRectRgn(0, 0, 3, 3);
    m_dc.SelectClipRgn(&region);
    m_dc.FillSolidRect(0, 0, 40, 30, kRed);
    EXPECT_EQ(PixelsOf(kRed).size(), 9u);
    // Null removes the clip altogether, where an empty region would let nothing through.
    m_dc.SelectClipRgn(nullptr);
    m_dc.FillSolidRect(0, 0, 40, 30, kRed);
    EXPECT_EQ(PixelsOf(kRed).size(), 1200u);
}

TEST_F(MemoryDrawing, StraightLinesSkipAnExcludedHole)
{
    // The hole splits the clip into several rectangles; a line across it
    // keeps its pixels on both sides and none inside.
    m_dc.ExcludeClipRect(10, 10, 15, 15);
    m_dc.MoveTo(5, 12);
    m_dc.LineTo(20, 12);
    m_dc.MoveTo(12, 5);
    m_dc.LineTo(12, 20);
    Pixels expected;
    for (int x = 5; x < 20; ++x)
        if (x < 10 || x >= 15)
            expected.emplace_back(x, 12);
    for (int y = 5; y < 20; ++y)
        if (y < 10 || y >= 15)
            expected.emplace_back(12, y);
    // The list was built line by line. PixelsOf reports by row, so it is sorted by y first and
    // then by x.
    std::sort(expected.begin(), expected.end(),
              [](const auto& a, const auto& b)
              { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
    EXPECT_EQ(PixelsOf(kBlack), expected);
}

// Straight lines written into the image directly must notice every change
// between two lines: the pen, its mode, the clip and a restored state.
TEST_F(MemoryDrawing, StraightLinesFollowEachChangeOfPenModeAndClip)
{
    // One row as text, a letter for each pixel: a dot for white, r for red, b for black and a
    // question mark for anything else.
    const auto row = [this](int y)
    {
        std::string pixels;
        for (int x = 0; x < 12; ++x)
            pixels += At(x, y) == kWhite ? '.' : At(x, y) == kRed ? 'r' : At(x, y) == kBlack ? 'b' : '?';
        return pixels;
    };
    const auto line = [this](int y)
    {
        m_dc.MoveTo(0, y);
        m_dc.LineTo(12, y);
    };
    line(0);
    CPen red(PS_SOLID, 1, kRed);
    CPen* old = m_dc.SelectObject(&red);
    line(1);
    // The red pen was selected before the save, so it stays in use after the restore and only the
    // clip changes back.
    const int saved = m_dc.SaveDC();
    m_dc.IntersectClipRect(2, 0, 6, 30);
    line(2);
    // Narrows the clip further: of columns 2 to 5, column 3 drops out, which splits the line in
    // two.
    m_dc.ExcludeClipRect(3, 0, 4, 30);
    line(3);
    ASSERT_TRUE(m_dc.RestoreDC(saved));
    line(4);
    // This mode leaves the pixels alone, while R2_BLACK below paints black whatever the pen's
    // colour is.
    m_dc.SetROP2(R2_NOP);
    line(5);
    m_dc.SetROP2(R2_BLACK);
    line(6);
    m_dc.SetROP2(R2_COPYPEN);
    CPen dotted(PS_DOT, 1, kRed);
    m_dc.SelectObject(&dotted);
    line(7);
    m_dc.SelectObject(old);
    line(8);

    EXPECT_EQ(row(0), "bbbbbbbbbbbb");
    EXPECT_EQ(row(1), "rrrrrrrrrrrr");
    EXPECT_EQ(row(2), "..rrrr......");
    EXPECT_EQ(row(3), "..r.rr......");
    EXPECT_EQ(row(4), "rrrrrrrrrrrr");
    EXPECT_EQ(row(5), "............");
    EXPECT_EQ(row(6), "bbbbbbbbbbbb");
    // The exact pattern is left open: some red must be there, but not a solid line.
    EXPECT_NE(row(7), "rrrrrrrrrrrr") << "dotted";
    EXPECT_NE(row(7).find('r'), std::string::npos);
    EXPECT_EQ(row(8), "bbbbbbbbbbbb");
}

// Slanted lines are written straight into 32-bit images; onto a 24-bit image
// the painter strokes them. Both must give the same pixels for every
// direction and length, across a hole in the clip and past its edges.
TEST(DirectDrawing, SlantedLinesMatchThePaintersOwn)
{
    constexpr int Size = 48;
    const auto draw =
        [](QImage::Format format, const std::vector<std::pair<QPoint, QPoint>>& lines, bool holed)
    {
        std::vector<QImage> images;
        for (const auto& [from, to] : lines)
        {
            // Each line gets an image of its own, so that a difference can be traced to one pair
            // of points.
            QImage image(Size, Size, format);
            image.fill(Qt::white);
            CDC dc;
            EXPECT_TRUE(dc.AttachDevice(&image, false));
            if (holed)
            {
                dc.IntersectClipRect(4, 6, 42, 40);
                // The lines of the first group start at (23, 22), inside this hole, so they become
                // visible only after leaving it.
                dc.ExcludeClipRect(20, 18, 27, 25);
            }
            dc.MoveTo(from.x(), from.y());
            dc.LineTo(to.x(), to.y());
            // The context lets go of the image before the result is taken from it.
            dc.DeleteDC();
            // Brings both formats to the same one, since images of different formats would not
            // compare as equal.
            images.push_back(image.convertToFormat(QImage::Format_RGB32));
        }
        return images;
    };
    std::vector<std::pair<QPoint, QPoint>> lines;
    // Ends in each column and in every third row, 48 x 16 = 768 lines, cover the directions around
    // the centre.
    for (int x = 0; x < Size; x += 1)
        for (int y = 0; y < Size; y += 3)
            lines.emplace_back(QPoint(23, 22), QPoint(x, y));
    // A fixed start value gives the same lines in each run, so a failure can be repeated.
    unsigned seed = 7;
    const auto next = [&seed]
    {
        seed = seed * 1103515245u + 12345u;
        // The remainder is 0 to 55, so coordinates run from -4 to 51 and some points lie outside
        // the image of 48 pixels.
        return static_cast<int>((seed >> 16) % (Size + 8)) - 4;
    };
    for (int i = 0; i < 400; ++i)
    {
        const QPoint from(next(), next());
        lines.emplace_back(from, QPoint(next(), next()));
    }
    for (const bool holed : {false, true})
    {
        const std::vector<QImage> direct = draw(QImage::Format_RGB32, lines, holed);
        const std::vector<QImage> stroked = draw(QImage::Format_RGB888, lines, holed);
        int different = 0;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            // Counts each difference but describes only the first five, which keeps the output
            // short when much goes wrong.
            if (direct[i] == stroked[i] || ++different > 5)
                continue;
            ADD_FAILURE() << (holed ? "clipped " : "") << lines[i].first.x() << "," << lines[i].first.y()
                          << " -> " << lines[i].second.x() << "," << lines[i].second.y();
        }
        EXPECT_EQ(different, 0);
    }
}

TEST_F(MemoryDrawing, BlitsCopyStretchAndBlend)
{
    CDC source;
    ASSERT_TRUE(source.CreateCompatibleDC(&m_dc));
    CBitmap pattern;
    ASSERT_TRUE(pattern.CreateCompatibleBitmap(&source, 4, 2));
    CBitmap* old = source.SelectObject(&pattern);
    // The left half of the pattern is red and the right half blue, so a shifted or mirrored copy
    // would show.
    source.FillSolidRect(0, 0, 2, 2, kRed);
    source.FillSolidRect(2, 0, 2, 2, RGB(0, 0, 255));

    ASSERT_TRUE(m_dc.BitBlt(1, 1, 4, 2, &source, 0, 0, SRCCOPY));
    EXPECT_EQ(At(1, 1), kRed);
    EXPECT_EQ(At(4, 2), RGB(0, 0, 255));
    EXPECT_EQ(At(5, 1), kWhite);

    ASSERT_TRUE(m_dc.StretchBlt(10, 10, 8, 4, &source, 0, 0, 4, 2, SRCCOPY));
    // The 2 x 2 red pixels of the plain copy are still there; doubling makes the red half 4 x 4 =
    // 16 more.
    EXPECT_EQ(PixelsOf(kRed).size(), 4u + 16u);
    EXPECT_EQ(At(13, 13), kRed);
    EXPECT_EQ(At(14, 10), RGB(0, 0, 255));

    // Blue is the transparent colour: only the red half arrives.
    m_dc.FillSolidRect(0, 0, 40, 30, kWhite);
    ASSERT_TRUE(m_dc.TransparentBlt(0, 0, 4, 2, &source, 0, 0, 4, 2, RGB(0, 0, 255)));
    EXPECT_EQ(PixelsOf(kRed).size(), 4u);
    EXPECT_EQ(At(2, 0), kWhite);

    m_dc.FillSolidRect(0, 0, 40, 30, kWhite);
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    ASSERT_TRUE(m_dc.AlphaBlend(0, 0, 2, 2, &source, 0, 0, 2, 2, half));
    const QRgb blended = Image().pixel(0, 0);
    EXPECT_EQ(qRed(blended), 255);
    // At 128 of 255 the red source, which has no green, lets about half of the white through: 255
    // x 127 / 255 = 127. Red is 255 on both sides and stays.
    EXPECT_NEAR(qGreen(blended), 127, 2);
    // Column 3 plus a width of 2 reaches past the four columns of the source, so the call is
    // refused.
    EXPECT_FALSE(m_dc.AlphaBlend(0, 0, 2, 2, &source, 3, 0, 2, 2, half)) << "source outside the bitmap";

    // The pattern is declared after the source context and is destroyed first, so it must no
    // longer be selected by then.
    source.SelectObject(old);
}

TEST_F(MemoryDrawing, GradientFillRunsFromFirstToSecondColour)
{
    // Colour channels have 16 bits here, and 0xFF00 stands for 255 in eight bits. The two vertices
    // are the opposite corners, the second one exclusive.
    TRIVERTEX vertices[2] = {{0, 0, 0, 0, 0, 0}, {10, 2, 0xFF00, 0xFF00, 0xFF00, 0}};
    GRADIENT_RECT rect{0, 1};
    ASSERT_TRUE(m_dc.GradientFill(vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(At(0, 0), kBlack);
    EXPECT_EQ(At(0, 1), kBlack);
    for (int x = 1; x < 10; ++x)
        EXPECT_GT(GetRValue(At(x, 0)), GetRValue(At(x - 1, 0)));
    EXPECT_EQ(At(10, 0), kWhite);
    EXPECT_EQ(At(5, 2), kWhite);
    // Names vertex 5 where only two exist; the call must fail instead of reading past the array.
    GRADIENT_RECT bad{0, 5};
    EXPECT_FALSE(m_dc.GradientFill(vertices, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST_F(MemoryDrawing, ObjectsOutliveTheirDeletionWhileSelected)
{
    auto pen = std::make_unique<CPen>(PS_SOLID, 1, kRed);
    CPen* stock = m_dc.SelectObject(pen.get());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(m_dc.GetCurrentPen(), pen.get()) << "FromHandle gives the owning wrapper";
    pen.reset();
    m_dc.MoveTo(0, 0);
    m_dc.LineTo(5, 0);
    // The wrapper is gone, yet the context still draws with its red pen.
    EXPECT_EQ(PixelsOf(kRed).size(), 5u);
    EXPECT_EQ(m_dc.SelectObject(stock), nullptr) << "the deleted pen goes as it is deselected";

    // A bitmap deleted while selected keeps taking the drawing until it is replaced.
    auto bitmap = std::make_unique<CBitmap>();
    bitmap->CreateCompatibleBitmap(&m_dc, 8, 8);
    CBitmap* mine = m_dc.SelectObject(bitmap.get());
    bitmap.reset();
    m_dc.FillSolidRect(0, 0, 8, 8, kRed);
    // GetPixel reads from the deleted but still selected bitmap, while At further down reads from
    // m_bitmap, which the fill did not touch.
    EXPECT_EQ(m_dc.GetPixel(7, 7), kRed);
    EXPECT_EQ(m_dc.SelectObject(mine), nullptr);
    EXPECT_EQ(At(7, 7), kWhite);
}

TEST_F(MemoryDrawing, BitmapsConvertToAndFromImage32)
{
    CImage32 image;
    ASSERT_TRUE(image.Create(3, 2));
    // Half transparent on purpose: the colour has to come through unchanged and not multiplied by
    // its alpha.
    image.Pixel(0, 0) = 0x80112233u;
    image.Pixel(2, 1) = 0xFF445566u;
    HBITMAP bitmap = platform::ui::CreateBitmapFromImage32(image);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info;
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    const QImage* qimage = platform::ui::GetBitmapImage(bitmap);
    EXPECT_EQ(qimage->pixel(0, 0), 0x80112233u);
    EXPECT_EQ(qimage->pixel(2, 1), 0xFF445566u);

    CImage32 back;
    ASSERT_TRUE(platform::ui::GetImage32FromBitmap(bitmap, back));
    EXPECT_EQ(back.Pixel(0, 0), 0x80112233u);
    EXPECT_EQ(back.Pixel(2, 1), 0xFF445566u);
    // A pixel nobody set is fully transparent black in the round trip.
    EXPECT_EQ(back.Pixel(1, 0), 0u);
    // The handle was created without a wrapper object, so the test deletes it itself.
    EXPECT_TRUE(DeleteObject(bitmap));

    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
    // One more than the permitted side length is refused, just like the width of zero before it.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, CImage32::kMaxSide + 1, 1), nullptr);
}

TEST_F(MemoryDrawing, DoubleBufferCopiesItsRectangleWhenItGoes)
{
    {
        // The buffer uses the coordinates of the target, so drawing needs no offset. Of the large
        // red fill only the 10 x 10 pixels of this rectangle are kept.
        CMemDC buffer(m_dc, CRect(10, 5, 20, 15));
        ASSERT_TRUE(buffer.IsMemDC());
        CDC& dc = buffer.GetDC();
        dc.FillSolidRect(0, 0, 40, 30, kRed);
        dc.FillSolidRect(12, 7, 2, 2, kBlack);
        EXPECT_EQ(PixelsOf(kRed).size(), 0u) << "nothing reaches the target before the copy";
    }
    // The copy happened when the buffer left its scope; the black square took 4 of the 100 pixels.
    EXPECT_EQ(PixelsOf(kRed).size(), 100u - 4u);
    EXPECT_EQ(At(10, 5), kRed);
    EXPECT_EQ(At(19, 14), kRed);
    EXPECT_EQ(At(12, 7), kBlack);
    EXPECT_EQ(At(20, 14), kWhite);
}

TEST(PainterDrawing, KeepsThePaintersClip)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    {
        QPainter painter(&image);
        painter.setClipRect(QRect(0, 0, 10, 20));
        // Declared after the painter, so it is destroyed before it. Both are gone before the image
        // is read.
        CDC dc(&painter);
        ASSERT_NE(dc.GetSafeHdc(), nullptr);
        dc.FillSolidRect(0, 0, 20, 20, kRed);
        CRect box;
        dc.GetClipBox(&box);
        EXPECT_EQ(box, CRect(0, 0, 10, 20));
        // Reaches to column 20, but the painter's own clip still ends at 10; the two limits apply
        // together.
        dc.IntersectClipRect(0, 0, 20, 5);
        dc.FillSolidRect(0, 0, 20, 20, kBlack);
    }
    EXPECT_EQ(image.pixel(9, 19), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(9, 4), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(9, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(10, 0), qRgb(255, 255, 255));
}

TEST(Printing, PdfPagesThroughTheDeviceContext)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("two.pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        CDC dc;
        ASSERT_TRUE(dc.AttachDevice(&writer, true));
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
        EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
        EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 297);
        // 210 mm at 300 dots per inch are 210 x 300 / 25.4 = 2480 pixels.
        EXPECT_NEAR(dc.GetDeviceCaps(HORZRES), 2480, 1);
        EXPECT_GT(dc.StartDoc(u"two"), 0);
        for (int page = 0; page < 2; ++page)
        {
            EXPECT_GT(dc.StartPage(), 0);
            dc.TextOut(100, 100, CString(u"Page"));
            dc.Rectangle(50, 50, 500, 500);
            EXPECT_GT(dc.EndPage(), 0);
        }
        // The document is ended first, and the writer then leaves its scope, so the file is
        // complete before it is read below.
        EXPECT_GT(dc.EndDoc(), 0);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The newline or blank after the name matters: without it the count would include "/Type
    // /Pages", the node that holds the pages.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 2) << "two pages";
}

TEST(Fonts, WindowsFacesResolveToInstalledFonts)
{
    struct Case
    {
        const char16_t* face;
        const char* family;
    };
    const Case cases[] = {
        {u"Verdana", "DejaVu Sans"},
        {u"Arial", "Liberation Sans"},
        {u"Times New Roman", "Liberation Serif"},
        {u"Calibri", "Liberation Sans"},
        {u"ms sans serif", "DejaVu Sans"},
        {u"", "DejaVu Sans"},
    };
    for (const Case& c : cases)
    {
        const QString family = platform::ui::ResolveFaceName(c.face);
        EXPECT_EQ(family, c.family);
        // Qt quietly replaces a missing family, and QFontInfo names the font really used. Equal
        // names therefore prove that the family is installed.
        EXPECT_EQ(QFontInfo(QFont(family)).family(), c.family) << "installed";
    }
    LOGFONTW lf;
    ASSERT_GT(afxGlobalData.fontBold.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(afxGlobalData.clrBtnFace, GetSysColor(COLOR_BTNFACE));
}

TEST(Printing, PagesThroughAPainterOnAPrinter)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("painter.pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        QPainter painter(&writer);
        CDC dc;
        // The painter is already active on the writer, so the context joins it and must not end
        // it, not even in EndDoc.
        ASSERT_TRUE(dc.AttachPainter(&painter, true));
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
        EXPECT_GT(dc.StartDoc(u"preview"), 0);
        for (int page = 0; page < 3; ++page)
        {
            EXPECT_GT(dc.StartPage(), 0);
            dc.Ellipse(10, 10, 300, 300);
            EXPECT_GT(dc.EndPage(), 0);
        }
        EXPECT_GT(dc.EndDoc(), 0);
        EXPECT_TRUE(painter.isActive()) << "the painter stays its owner's";
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 3);
}

TEST(SystemColours, FixedTable)
{
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    // An index outside the table gives 0, the same value as black, so the result alone does not
    // reveal a wrong index.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_MENUBAR + 1), 0u);
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    ASSERT_NE(brush, nullptr);
    LOGBRUSH lb;
    ASSERT_GT(GetObjectW(brush, sizeof lb, &lb), 0);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_HIGHLIGHT));
    // Deleting a system brush reports success but has no effect: the next request returns the same
    // handle.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetSysColorBrush(COLOR_HIGHLIGHT), brush) << "a system brush is never deleted";
}

} // namespace
