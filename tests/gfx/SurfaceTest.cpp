/*
 * Checks the GDI surface from its arithmetic to real output. The first tests call the placement
 * and size functions directly with numbers. The GdiBitmap fixture then draws into a memory bitmap
 * at 4 pixels per millimetre and reads single pixels back. The GdiSurface tests follow the handles
 * of fonts and brushes through scale changes and cover a surface without a device. The last test
 * prints a long report through CGFXPrintOut to a PDF and counts pages and texts with the poppler
 * tools, skipping itself where pdfinfo is not found.
 */
#include "gfx/lib/gfx/GDIGFX.h"
#include "gfx/lib/gfx/gdi/ImplGDIFont.h"
#include "gfx/lib/gfx/gdi/ImplGDISolidBrush.h"
#include "gfx/lib/gfx/gdi/ImplGDISolidPen.h"
#include "gfx/lib/gfxprint/GFXPrintOut.h"

#include "core/lib/utils/RefPtr.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using lib::gfx::CGDIGFX;
using lib::gfx::CGFXPoint;

namespace
{

// A COLORREF keeps red in its lowest byte, so these values compare directly with what At returns.
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);

// Without further flags the point is the lower left corner of the text. Flag 0x04 centres it
// vertically (100 - 30 / 2 = 85), 0x08 hangs it below the point, 0x01 centres it across (100 - 40
// / 2 = 80) and 0x02 puts its right end there (100 - 40 = 60).
TEST(GdiArithmetic, TextAlignment)
{
    struct Row
    {
        unsigned flags;
        int x;
        int y;
    };
    // A text 40 wide and 30 tall placed at (100, 100).
    const Row rows[] = {
        {0x24, 100, 85},
        {0x20, 100, 70},
        {0x28, 100, 100},
        {0x21 | 0x08, 80, 100},
        {0x22 | 0x08, 60, 100},
        {0x20 | 0x800 | 0x08 | 0x02, 100, 140},
        {0x20 | 0x800 | 0x04, 85, 100},
    };
    // In the two rows with 0x800 the axes change places: the width of 40 moves y, to 100 + 40 =
    // 140, and half the height of 30 moves x, to 100 - 15 = 85.
    for (const Row& row : rows)
    {
        const POINT p = CGDIGFX::AlignText(100, 100, 40, 30, row.flags);
        EXPECT_EQ(p.x, row.x) << std::hex << row.flags;
        EXPECT_EQ(p.y, row.y) << std::hex << row.flags;
    }
}

TEST(GdiArithmetic, RotatedTextPlacement)
{
    // 100 wide and 60 tall, which the rows below rely on.
    const RECT rect{10, 20, 110, 80};
    struct Row
    {
        int w;
        int h;
        bool vertical;
        unsigned format;
        int x;
        int y;
    };
    // The point is where the text starts, so a positive height puts y that far below the top (20 +
    // 10 = 30), and a negative width moves x right by its size (10 + 40 = 50). Centred, x is 10 +
    // (100 - 40) / 2 = 40 and y is 20 + (60 + 10) / 2 = 55. The vertical row starts a full 40
    // below the top, at 60.
    const Row rows[] = {
        {40, 10, false, 0, 10, 30},         {-40, 10, false, 0, 50, 30},
        {40, -10, false, 0, 10, 20},        {40, 10, false, DT_CENTER, 40, 30},
        {40, 10, false, DT_RIGHT, 70, 30},  {40, 10, false, DT_VCENTER, 10, 55},
        {40, 10, false, DT_BOTTOM, 10, 80}, {10, 40, true, 0, 10, 60},
    };
    for (const Row& row : rows)
    {
        const POINT p = CGDIGFX::AlignRotatedText(rect, row.w, row.h, row.vertical, row.format);
        EXPECT_EQ(p.x, row.x) << row.w << " " << row.h << " " << row.format;
        EXPECT_EQ(p.y, row.y) << row.w << " " << row.h << " " << row.format;
    }
}

TEST(GdiArithmetic, PenWidthAndFontHeightInDeviceUnits)
{
    using lib::gfx::gdi::CImplGDISolidPen;
    // 0.1 * 3.78 is below one pixel and is raised to 1, so a thin line never vanishes; a negative
    // width ends at 1 as well.
    EXPECT_EQ(CImplGDISolidPen::DeviceWidth(0.1, 3.78f, false), 1);
    // With the last argument true the width is taken as it stands: 2 stays 2, where scaling would
    // give 7.56.
    EXPECT_EQ(CImplGDISolidPen::DeviceWidth(2.0, 3.78f, true), 2);
    EXPECT_EQ(CImplGDISolidPen::DeviceWidth(0.5, 10.0f, false), 5);
    EXPECT_EQ(CImplGDISolidPen::DeviceWidth(-3.0, 1.0f, false), 1);
    // The upper bound of 2^24 keeps a huge width from overflowing the integer result.
    EXPECT_EQ(CImplGDISolidPen::DeviceWidth(1e30, 1.0f, false), 1 << 24);

    lib::gfx::gdi::CImplGDIFont font;
    font.Create(u"Verdana", 4.0, 1, 0, 0, 12.0);
    const LOGFONTW lf = font.MakeLogFont(3.78f);
    // 4 * 3.78 = 15.12, rounded to 15. The escapement counts tenths of a degree, so 12 degrees
    // become 120.
    EXPECT_EQ(lf.lfHeight, 15);
    EXPECT_EQ(lf.lfEscapement, 120);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Verdana");
    font.SetHeight(-4.0); // a character height stays one
    EXPECT_EQ(font.MakeLogFont(3.78f).lfHeight, -15);
}

// A memory bitmap at 4 pixels per millimetre, white, with a surface over it.
class GdiBitmap : public testing::Test
{
protected:
    // In pixels; at the fixture's scale of 4 the bitmap covers 30 by 30 millimetres.
    static constexpr int Size = 120;

    // The bitmap must be in the device context before the white fill, since drawing goes to
    // whichever bitmap is selected. The surface is attached and scaled before BeginDraw, so every
    // test starts inside a drawing pass.
    void SetUp() override
    {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateBitmap(Size, Size, 1, 32, nullptr));
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, Size, Size, White);
        ASSERT_EQ(m_gfx.AttachDC(&m_dc, RECT{0, 0, Size, Size}), 1);
        m_gfx.SetScale(4.0f);
        ASSERT_EQ(m_gfx.BeginDraw(), 1);
    }
    // EndDraw comes first, while the surface still has its target. Putting the old bitmap back
    // then frees m_bitmap, because GDI will not delete a bitmap that is still selected into a
    // device context.
    void TearDown() override
    {
        m_gfx.EndDraw();
        m_dc.SelectObject(m_old);
    }

    // The mask removes the top byte, so that a 32-bit pixel compares equal to a plain RGB value.
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y) & 0xFFFFFF; }
    // Fills a rectangle in millimetres with a colour and no outline.
    void Fill(float l, float t, float r, float b, COLORREF colour)
    {
        // Brush and pen are released when the call returns, so nothing from one fill carries over
        // into the next.
        CRefPtr<api::IGFXBrush> brush(m_gfx.CreateBrush());
        CRefPtr<api::IGFXPen> pen(m_gfx.CreatePen());
        brush->CreateSolid(colour);
        pen->CreateNull();
        m_gfx.SelectResource(brush.Get());
        m_gfx.SelectResource(pen.Get());
        m_gfx.Rectangle(l, t, r, b);
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
    CGDIGFX m_gfx;
};

TEST_F(GdiBitmap, LineAndFilledRectangleLandOnTheirPixels)
{
    CRefPtr<api::IGFXPen> pen(m_gfx.CreatePen());
    pen->Create(0.25, Red, 0); // one pixel at 4 px/mm
    m_gfx.SelectResource(pen.Get());
    m_gfx.Line(2.0f, 5.0f, 20.0f, 5.0f); // pixels 8 to 79 of row 20
    EXPECT_EQ(At(8, 20), Red);
    EXPECT_EQ(At(50, 20), Red);
    EXPECT_EQ(At(79, 20), Red);
    EXPECT_EQ(At(80, 20), White); // the end point is not drawn
    EXPECT_EQ(At(7, 20), White);
    EXPECT_EQ(At(50, 19), White);
    EXPECT_EQ(At(50, 21), White);

    Fill(5.0f, 10.0f, 10.0f, 15.0f, Green); // device (20, 40) to (40, 60)
    EXPECT_EQ(At(20, 40), Green);
    EXPECT_EQ(At(30, 50), Green);
    // The checks stay a pixel or two clear of the right and bottom edges: 38 is inside and 41
    // outside, and the exact last pixel is left open. The left and top edges are checked exactly.
    EXPECT_EQ(At(38, 58), Green);
    EXPECT_EQ(At(19, 50), White);
    EXPECT_EQ(At(30, 39), White);
    EXPECT_EQ(At(41, 50), White);
    EXPECT_EQ(At(30, 61), White);
}

TEST_F(GdiBitmap, OriginAndOffsetMoveTheDrawing)
{
    m_gfx.SetOrigin(CGFXPoint{2.5f, 5.0f}); // (10, 20) device units
    m_gfx.SetOffsetX(1.0f);
    m_gfx.SetOffsetY(1.0f);
    // (2 + 1) * 4 + 10 = 22 across and (3 + 1) * 4 + 20 = 36 down; the neighbouring pixels show
    // that neither offset nor origin is off by one.
    Fill(2.0f, 3.0f, 4.0f, 5.0f, Green); // from device (22, 36)
    EXPECT_EQ(At(22, 36), Green);
    EXPECT_EQ(At(21, 36), White);
    EXPECT_EQ(At(22, 35), White);
}

TEST_F(GdiBitmap, ClipProtocol)
{
    ASSERT_EQ(m_gfx.BeginClip(), 1);
    // A clip that is already being defined cannot be begun again.
    EXPECT_EQ(m_gfx.BeginClip(), 0);
    m_gfx.Rectangle(0.0f, 0.0f, 10.0f, 10.0f); // sets the clip to (0, 0, 40, 40)
    EXPECT_EQ(m_gfx.EndClip(), 1);
    // The square covers pixels 20 to 80 and the clip ends at 40, so pixel 30 is painted and pixel
    // 50 is not.
    Fill(5.0f, 5.0f, 20.0f, 20.0f, Green);
    EXPECT_EQ(At(30, 30), Green);
    EXPECT_EQ(At(50, 50), White);  // clipped
    EXPECT_EQ(m_gfx.EndClip(), 1); // the second one removes the clip
    Fill(5.0f, 5.0f, 20.0f, 20.0f, Red);
    EXPECT_EQ(At(50, 50), Red);
}

TEST_F(GdiBitmap, NegativeDiameterIsInDeviceUnits)
{
    CRefPtr<api::IGFXBrush> brush(m_gfx.CreateBrush());
    CRefPtr<api::IGFXPen> pen(m_gfx.CreatePen());
    brush->CreateSolid(Green);
    pen->CreateNull();
    m_gfx.SelectResource(brush.Get());
    m_gfx.SelectResource(pen.Get());
    // Ten pixels across reach 5 either side of the centre, so 57 is inside and 53 and 68 are
    // outside. Read as millimetres, the diameter would be 40 pixels and would cover all of them.
    m_gfx.Circle(15.0f, 15.0f, -10.0f); // centre (60.5, 60.5), 10 pixels across
    EXPECT_EQ(At(60, 60), Green);
    EXPECT_EQ(At(57, 60), Green);
    EXPECT_EQ(At(53, 60), White);
    EXPECT_EQ(At(68, 60), White);
}

TEST_F(GdiBitmap, BitmapIsStretchedIntoItsRectangle)
{
    QImage pixels(2, 1, QImage::Format_ARGB32);
    pixels.setPixel(0, 0, qRgb(255, 0, 0));
    pixels.setPixel(1, 0, qRgb(0, 255, 0));
    HBITMAP bitmap = platform::ui::CreateBitmapFromImage(pixels);
    ASSERT_NE(bitmap, nullptr);
    // Each source pixel becomes 20 columns, red from 20 and green from 40. The samples at 25 and
    // 55 keep away from the seam, where a smoothing stretch could mix the two.
    EXPECT_TRUE(m_gfx.StretchBitmap(bitmap, 2, 1, 5.0f, 5.0f, 15.0f, 10.0f)); // (20, 20) to (60, 40)
    ::DeleteObject(bitmap);
    EXPECT_EQ(At(25, 30), Red);
    EXPECT_EQ(At(55, 30), Green);
    EXPECT_EQ(At(65, 30), White);
}

TEST_F(GdiBitmap, FontDestroyedWhileSelectedIsForgotten)
{
    auto* font = m_gfx.CreateFont();
    font->Create(u"Verdana", 3.0, 0, 0, 0, 0.0);
    // This is the sole reference. The surface does not take one when the font is selected, so the
    // Release below destroys the font while it is current.
    font->AddRef();
    m_gfx.SelectResource(font);
    EXPECT_NE(m_gfx.GetCurrentFont(), nullptr);
    font->Release();
    EXPECT_EQ(m_gfx.GetCurrentFont(), nullptr);
    m_gfx.TextOut(u"still draws", 1.0f, 1.0f, 0x24); // with whatever the device holds
    EXPECT_FLOAT_EQ(m_gfx.GetDeviceMetric(12), 0.0f);
}

// Device objects persist between passes: re-made only after a scale change,
// a fixed font never, a brush never.
TEST(GdiSurface, DeviceObjectsFollowTheScale)
{
    CGDIGFX gfx;
    gfx.SetScale(4.0f);
    lib::gfx::gdi::CImplGDIFont font;
    lib::gfx::gdi::CImplGDIFont fixed;
    font.Create(u"Verdana", 4.0, 0, 0, 0, 0.0);
    fixed.Create(u"Verdana", 4.0, 0, 0, 0, 0.0);
    fixed.SetFixed(1);
    ASSERT_TRUE(font.Realise(&gfx));
    ASSERT_TRUE(fixed.Realise(&gfx));
    // Asks the device object itself for its height, not the resource, so the test sees what was
    // really made; -1 stands for no usable handle.
    const auto height = [](const lib::gfx::gdi::CImplGDIFont& f)
    {
        LOGFONTW lf;
        return ::GetObjectW(f.GetHandle(), sizeof(lf), &lf) > 0 ? lf.lfHeight : -1;
    };
    const HFONT first = font.GetHandle();
    ASSERT_NE(first, nullptr);
    // 4 mm at scale 4. Realising again at the same scale keeps the handle, and at scale 8 the font
    // is re-made 32 tall while the fixed one stays at 16.
    EXPECT_EQ(height(font), 16);
    font.Realise(&gfx);
    EXPECT_EQ(font.GetHandle(), first);
    gfx.SetScale(8.0f);
    font.Realise(&gfx);
    fixed.Realise(&gfx);
    EXPECT_EQ(height(font), 32);
    EXPECT_EQ(height(fixed), 16);

    auto* brush = dynamic_cast<lib::gfx::gdi::CImplGDISolidBrush*>(gfx.CreateBrush());
    ASSERT_NE(brush, nullptr);
    CRefPtr<api::IGFXBrush> hold(brush);
    brush->CreateSolid(Green);
    ASSERT_TRUE(brush->Realise(&gfx));
    const HBRUSH made = brush->GetHandle();
    gfx.SetScale(2.0f);
    brush->Realise(&gfx);
    EXPECT_EQ(brush->GetHandle(), made);
    // Losing its colour drops the brush's handle at once; the next Realise then takes the system's
    // stock null brush instead of creating one.
    brush->SetColor(lib::gfx::GFX_NO_COLOR);
    EXPECT_TRUE(brush->IsUnrealised());
    brush->Realise(&gfx);
    EXPECT_EQ(static_cast<HGDIOBJ>(brush->GetHandle()), ::GetStockObject(NULL_BRUSH));
}

TEST(GdiSurface, WithoutDeviceNothingIsDrawnAndPrintingFails)
{
    CGDIGFX gfx;
    // Beginning a pass succeeds without a device, so its result does not tell whether anything
    // will be drawn; Rectangle's 0 does.
    EXPECT_EQ(gfx.BeginDraw(), 1);
    EXPECT_EQ(gfx.Rectangle(0.0f, 0.0f, 1.0f, 1.0f), 0);
    EXPECT_FLOAT_EQ(gfx.GetDeviceMetric(VERTSIZE), 0.0f);
    EXPECT_EQ(gfx.AttachWindow(nullptr, 0), 0);
    EXPECT_EQ(gfx.AttachPrinterDC(nullptr, 4.0f), 0);
    lib::gfxprint::CGFXPrintOut<CGDIGFX> out(nullptr);
    // A device metric of 0 leaves the print-out no page to divide into, so it refuses to begin
    // where the plain surface would not.
    EXPECT_EQ(out.BeginDraw(), 0); // no page height
}

// The print-out on a paged device: the caller starts the document and the
// first page; the print-out ends and starts the pages in between.
TEST(GdiPrintOut, LongReportOnAPdfPrinterGetsItsPages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("printout.pdf"));
    QPdfWriter printer(path);
    // At 300 dots per inch an A4 page of 210 by 297 mm is about 2480 by 3508 pixels, the rectangle
    // attached below. The margins are zero so that this rectangle covers the whole sheet.
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    struct COwner : lib::gfxprint::IGFXPrintOut
    {
        int DrawHeader(api::IGFX* s, lib::gfx::CGFXRect<double>*) override
        {
            s->TextOut(u"Printout header", 10.0f, 8.0f, 0x24);
            return 1;
        }
        int DrawFooter(api::IGFX* s, lib::gfx::CGFXRect<double>*) override
        {
            s->TextOut(u"Printout footer", 0.0f, 0.0f, 0x24);
            return 1;
        }
    } owner;

    CDC dc;
    ASSERT_TRUE(dc.AttachDevice(&printer, true));
    ASSERT_GT(dc.StartDoc(u"Ondalis printout"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    {
        // The block ends the print-out before the caller closes the last page and the document, as
        // it works on dc and refers to owner.
        lib::gfxprint::CGFXPrintOut<CGDIGFX> out(&owner);
        out.AttachDC(&dc, RECT{0, 0, 2480, 3508});
        // Pixels per millimetre: 300 / 25.4 is about 11.8.
        out.SetScale(static_cast<float>(dc.GetDeviceCaps(LOGPIXELSX)) / 25.4f);
        ASSERT_EQ(out.BeginDraw(), 1);
        // 297 less 50 mm that the print-out keeps free of body text.
        EXPECT_NEAR(out.GetUsableHeight(), 247.0, 1.0);
        CRefPtr<api::IGFXFont> font(out.CreateFont());
        font->Create(u"Verdana", 4.0, 0, 0, 0, 0.0);
        api::IGFXResource* previous = out.SelectResource(font.Get());
        // The origins run on down one long strip, 0 to 594 mm, and the print-out maps them to
        // pages. At 247 mm a page, 594 falls into the third, hence three pages.
        for (int line = 0; line < 100; ++line)
        {
            out.SetOrigin(CGFXPoint{15.0f, 6.0f * static_cast<float>(line)});
            out.TextOut(u"Route plan line", 0.0f, 0.0f, 0x24);
        }
        out.SelectResource(previous);
        out.EndDraw();
        EXPECT_EQ(out.GetPagesBegun(), 3);
    }
    dc.EndPage();
    ASSERT_GT(dc.EndDoc(), 0);

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    // The match includes pdfinfo's column padding, so the number of spaces matters.
    EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:           3"));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QByteArray words = text.readAllStandardOutput();
    EXPECT_EQ(words.count("Printout header"), 3);
    EXPECT_EQ(words.count("Printout footer"), 3);
    // Exactly 100 shows that no line was lost or printed twice at a page break.
    EXPECT_EQ(words.count("Route plan line"), 100);
}

} // namespace
