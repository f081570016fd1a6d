/*
 * Tests that strings, bitmaps and icons load from the program's resources by number, and that
 * image lists cut, mask and draw their cells correctly. Unknown numbers must fail cleanly with an
 * empty or null result. The first two image list tests use a strip painted by TenCells, where each
 * cell has one pixel whose place and colour identify it, so a wrong cut or order shows up.
 */
#include "platform/ui/Resources.h"
#include "platform/ui/DC.h"
#include "platform/ui/ImageList.h"

#include <QImage>

#include <gtest/gtest.h>

namespace
{

TEST(StringTable, LoadsTextsWithTheirEscapes)
{
    CString text;
    EXPECT_TRUE(AfxLoadString(306, text));
    EXPECT_EQ(text, CString(u"Edit"));
    // The escape in the resource must arrive as a real line break.
    EXPECT_EQ(LoadStringResource(284), CString(u"Window\nw"));
    EXPECT_EQ(
        LoadStringResource(100),
        CString(u"OLE initialization failed.  Make sure that the OLE libraries are the correct version."));
    // Find gives -1 for no match and 0 for a match at the start, so this also requires a title
    // before the first line break.
    EXPECT_TRUE(LoadStringResource(130).Find(u"\n.odl\nOndalis_Monitor\n") > 0);
    EXPECT_FALSE(AfxLoadString(4242, text));
    // The text held "Edit" from the first load; a failed load must clear it.
    EXPECT_TRUE(text.IsEmpty());
}

TEST(BitmapResources, LoadWithTheirSizes)
{
    struct Case
    {
        UINT id;
        int width;
        int height;
    };
    // Each entry is a resource number with its expected width and height in pixels.
    const Case cases[] = {{318, 256, 16}, {352, 171, 90}, {353, 595, 419}, {376, 256, 64}, {324, 400, 56}};
    for (const Case& c : cases)
    {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(c.id)) << c.id;
        BITMAP info;
        bitmap.GetBitmap(&info);
        EXPECT_EQ(info.bmWidth, c.width) << c.id;
        EXPECT_EQ(info.bmHeight, c.height) << c.id;
    }
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(9999));
    EXPECT_EQ(LoadBitmapResource(9999), nullptr);

    HICON icon = LoadIconResource(128);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_image.size(), QSize(32, 32));
    EXPECT_TRUE(DestroyIcon(icon));
}

// A strip of ten 16 x 16 cells, each a white square with one coloured pixel at (cell, 3).
QImage TenCells()
{
    QImage strip(160, 16, QImage::Format_ARGB32);
    strip.fill(0xFFFFFFFFu);
    // Cell 2, for example, gets its pixel at x = 2 * 16 + 2 = 34 with colour (20, 0, 200).
    for (int i = 0; i < 10; ++i)
        strip.setPixel(i * 16 + i, 3, qRgb(10 * i, 0, 200));
    return strip;
}

TEST(ImageList, CellsFromAStripWithTheMaskColourTransparent)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(platform::ui::CreateBitmapFromImage(TenCells())));
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1));
    // Add returns the index of the first new image; the 160-pixel strip yields 160 / 16 = 10
    // cells, and white becomes transparent.
    EXPECT_EQ(list.Add(&bitmap, RGB(255, 255, 255)), 0);
    ASSERT_EQ(list.GetImageCount(), 10);
    for (int i = 0; i < 10; ++i)
    {
        const QImage cell = list.GetImage(i);
        EXPECT_EQ(cell.size(), QSize(16, 16));
        EXPECT_EQ(cell.pixel(i, 3), qRgb(10 * i, 0, 200)) << i;
        // The pixel to the right of the coloured one is white in the strip, so the mask must have
        // made it transparent.
        EXPECT_EQ(qAlpha(cell.pixel((i + 1) % 16, 3)), 0) << i;
    }
    EXPECT_EQ(list.Add(&bitmap, RGB(255, 255, 255)), 10) << "a second strip follows the first";
    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 19);
    // Twenty images less one leaves indices 0 to 18, so 19 is just out of range.
    EXPECT_TRUE(list.GetImage(19).isNull());
}

TEST(ImageList, DrawsTransparentlyAndBlendsForFocus)
{
    CBitmap strip;
    ASSERT_TRUE(strip.Attach(platform::ui::CreateBitmapFromImage(TenCells())));
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1));
    ASSERT_EQ(list.Add(&strip, RGB(255, 255, 255)), 0);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap target;
    ASSERT_TRUE(target.CreateCompatibleBitmap(&dc, 40, 20));
    // Kept so that it can be selected back at the end, which frees target from the context before
    // it is destroyed.
    CBitmap* old = dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 40, 20, RGB(0, 255, 0));
    ASSERT_TRUE(list.Draw(&dc, 2, CPoint(4, 2), ILD_TRANSPARENT));
    ASSERT_TRUE(list.Draw(&dc, 2, CPoint(20, 2), ILD_FOCUS));
    // The cell is drawn at (4, 2) and its marked pixel sits at (2, 3), so it lands on (6, 5).
    EXPECT_EQ(dc.GetPixel(4 + 2, 2 + 3), RGB(20, 0, 200));
    EXPECT_EQ(dc.GetPixel(4 + 5, 2 + 5), RGB(0, 255, 0)) << "masked pixels leave the background";
    EXPECT_NE(dc.GetPixel(20 + 2, 2 + 3), RGB(20, 0, 200)) << "focus blends the image";
    // The ten images have indices 0 to 9, so drawing index 10 must fail.
    EXPECT_FALSE(list.Draw(&dc, 10, CPoint(0, 0), ILD_NORMAL));
    dc.SelectObject(old);
}

TEST(ImageList, FromABitmapResource)
{
    CImageList list;
    ASSERT_TRUE(list.Create(318, 16, 1, RGB(255, 255, 255)));
    // Bitmap 318 is 256 pixels wide, which makes 256 / 16 = 16 images.
    EXPECT_EQ(list.GetImageCount(), 16);
    EXPECT_FALSE(list.GetIcon(0).isNull());
    CImageList none;
    EXPECT_FALSE(none.Create(9999, 16, 1, RGB(255, 255, 255)));
}

} // namespace
