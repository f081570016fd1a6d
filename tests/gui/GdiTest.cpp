/*
 * Checks bitmap drawing and image ownership by painting into memory and reading pixels back. One
 * group cuts an image list from a strip resource. Another uses a fixture with a white 40 x 30
 * target and a four-pixel source, stretched into a fixed rectangle, where each source pixel
 * becomes a block that can be probed. The same probe table serves both the tool class and the
 * image wrapper, once for blending and once for plain copying. The last tests settle who frees an
 * icon or an image list.
 */
#include "gui/lib/gdi/BitmapToolsDC.h"
#include "gui/lib/gdi/ImageEx.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

using lib::gdi::CBitmapToolsDC;
using lib::gdi::CImageEx;

// tests/gui/data/strip160x16.png, compiled in as this bitmap resource: a magenta strip of ten 16 x 16
// cells; cell i holds a block of RGB(20 i, 200, 255 - 20 i) at x 2..13, y 2..5.
constexpr UINT kStripId = 64160;
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

TEST(LoadImageList, CutsTheResourceIntoSquareCellsWithTheMaskTransparent)
{
    CImageList list;
    ASSERT_TRUE(CBitmapToolsDC().LoadImageList(kStripId, list, kMagenta));
    ASSERT_EQ(list.GetImageCount(), 10);
    int cx = 0;
    int cy = 0;
    ASSERT_TRUE(list.GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    for (int i = 0; i < 10; ++i)
    {
        const QImage cell = list.GetImage(i);
        // (2, 2) and (13, 5) are opposite corners of the coloured block, while (2, 6) and (14, 2)
        // lie one pixel outside it, where the magenta mask must have become transparent. The
        // colour depends on i, so a wrong cell offset shows up as well.
        EXPECT_EQ(cell.pixel(2, 2), qRgb(20 * i, 200, 255 - 20 * i)) << i;
        EXPECT_EQ(cell.pixel(13, 5), qRgb(20 * i, 200, 255 - 20 * i)) << i;
        EXPECT_EQ(qAlpha(cell.pixel(2, 6)), 0) << i;
        EXPECT_EQ(qAlpha(cell.pixel(14, 2)), 0) << i;
    }

    CImageList missing;
    EXPECT_FALSE(CBitmapToolsDC().LoadImageList(9999, missing, kMagenta));
}

// A 2 x 2 source: red, green / blue at half alpha, fully transparent.
HBITMAP MakeQuad()
{
    // This format keeps colour and alpha separate, so the half-transparent blue is stored as full
    // 255 and a plain copy can show it undimmed.
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 255));
    image.setPixel(0, 1, qRgba(0, 0, 255, 128));
    image.setPixel(1, 1, qRgba(0, 0, 0, 0));
    return platform::ui::CreateBitmapFromImage(image);
}

bool Near(COLORREF actual, COLORREF expected)
{
    // Blending may round a channel either way, so a difference of up to 2 per channel is accepted.
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= 2 &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= 2 &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= 2;
}

// A memory device context over a white 40 x 30 bitmap.
class MemoryTarget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_target.CreateCompatibleBitmap(&m_dc, 40, 30));
        m_old = m_dc.SelectObject(&m_target);
        m_dc.FillSolidRect(0, 0, 40, 30, kWhite);
        // The fixture's m_quad takes over the handle and serves as the source in each drawing
        // test.
        ASSERT_TRUE(m_quad.Attach(MakeQuad()));
    }
    // Put the old bitmap back first: m_target is destroyed before m_dc, and must not still be
    // selected then.
    void TearDown() override { m_dc.SelectObject(m_old); }

    bool Untouched()
    {
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (m_dc.GetPixel(x, y) != kWhite)
                    return false;
        return true;
    }

    // The quad stretched into (10, 10)-(30, 20): blocks of 10 x 5. Half-alpha blue is blended or
    // copied, the transparent pixel leaves white or comes out black.
    void ExpectQuad(bool blended)
    {
        struct Case
        {
            int x;
            int y;
            COLORREF colour;
        };
        // The first six probes are at the outer corners of the blocks, the last four one pixel
        // outside the rectangle, which catches drawing that is off by one. Blue at alpha 128 over
        // white gives 255 * 127 / 255 = 127 for red and green, while blue stays 255.
        const Case cases[] = {
            {10, 10, kRed},
            {19, 14, kRed},
            {20, 10, kGreen},
            {29, 14, kGreen},
            {10, 15, blended ? RGB(127, 127, 255) : RGB(0, 0, 255)},
            {29, 19, blended ? kWhite : RGB(0, 0, 0)},
            {9, 10, kWhite},
            {30, 19, kWhite},
            {10, 9, kWhite},
            {29, 20, kWhite},
        };
        for (const Case& c : cases)
        {
            const COLORREF actual = m_dc.GetPixel(c.x, c.y);
            EXPECT_TRUE(Near(actual, c.colour)) << c.x << "," << c.y << " is " << std::hex << actual;
        }
    }

    CDC m_dc;
    CBitmap m_target;
    CBitmap* m_old = nullptr;
    CBitmap m_quad;
    const CRect m_rect{10, 10, 30, 20};
};

TEST_F(MemoryTarget, AlphaBlendBlendsTheStretchedBitmapByItsAlpha)
{
    CBitmapToolsDC().AlphaBlendBitmap(&m_dc, m_rect, m_quad);
    ExpectQuad(true);
}

TEST_F(MemoryTarget, StretchCopiesTheStretchedBitmap)
{
    CBitmapToolsDC().StretchBitmap(&m_dc, m_rect, m_quad, SRCCOPY);
    ExpectQuad(false);
}

TEST_F(MemoryTarget, NothingIsDrawnWithoutABitmapOrDeviceContext)
{
    const CBitmapToolsDC tools;
    tools.AlphaBlendBitmap(&m_dc, m_rect, nullptr);
    tools.StretchBitmap(&m_dc, m_rect, nullptr, SRCCOPY);
    tools.AlphaBlendBitmap(nullptr, m_rect, m_quad);
    tools.StretchBitmap(nullptr, m_rect, m_quad, SRCCOPY);
    EXPECT_TRUE(Untouched());
    EXPECT_TRUE(tools.IsSupported());
}

TEST_F(MemoryTarget, ImageDrawsByItsKind)
{
    CImageEx none;
    EXPECT_EQ(none.GetKind(), lib::gdi::ImageKind::None);
    EXPECT_EQ(none.m_bitDepth, 24);
    EXPECT_FALSE(none.Draw(&m_dc, m_rect));

    CImageEx nullIcon;
    // The handle has the icon type but is null, which must fail like an empty image.
    nullIcon.m_handle = HICON{nullptr};
    EXPECT_FALSE(nullIcon.Draw(&m_dc, m_rect));

    CImageList list;
    ASSERT_TRUE(CBitmapToolsDC().LoadImageList(kStripId, list, kMagenta));
    CImageEx listImage;
    listImage.m_handle = list.GetSafeHandle();
    EXPECT_EQ(listImage.GetKind(), lib::gdi::ImageKind::ImageList);
    // Success here does not mean that pixels changed: for an image list Draw returns true and
    // leaves the target as it was.
    EXPECT_TRUE(listImage.Draw(&m_dc, m_rect));
    EXPECT_TRUE(Untouched()) << "an image list draws nothing";

    CImageEx deep;
    deep.m_handle = static_cast<HBITMAP>(m_quad);
    // The depth chooses the drawing path: 32 blends by alpha, while the default of 24, kept by
    // flat below, copies.
    deep.m_bitDepth = 32;
    EXPECT_FALSE(deep.Draw(nullptr, m_rect));
    ASSERT_TRUE(deep.Draw(&m_dc, m_rect));
    ExpectQuad(true);

    // Back to white, because the probes outside the rectangle and the blended result both assume a
    // fresh background.
    m_dc.FillSolidRect(0, 0, 40, 30, kWhite);
    CImageEx flat;
    flat.m_handle = static_cast<HBITMAP>(m_quad);
    EXPECT_EQ(flat.GetKind(), lib::gdi::ImageKind::Bitmap);
    ASSERT_TRUE(flat.Draw(&m_dc, m_rect));
    ExpectQuad(false);
}

TEST_F(MemoryTarget, AnIconIsDrawnAtItsOwnSizeAtTheTopLeftCorner)
{
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    const HICON icon = CreateIconFromImage(red);
    {
        // The inner scope destroys the image before DestroyIcon is called, so that call proves the
        // icon outlived it.
        CImageEx image;
        image.m_handle = icon;
        image.m_owned = true;
        EXPECT_EQ(image.GetKind(), lib::gdi::ImageKind::Icon);
        ASSERT_TRUE(image.Draw(&m_dc, m_rect));
    }
    // The 4 x 4 icon covers 10 to 13 in both directions and is not stretched to the 20 x 10
    // rectangle, so 14 is white again.
    EXPECT_EQ(m_dc.GetPixel(10, 10), kRed);
    EXPECT_EQ(m_dc.GetPixel(13, 13), kRed);
    EXPECT_EQ(m_dc.GetPixel(14, 10), kWhite);
    EXPECT_EQ(m_dc.GetPixel(10, 14), kWhite);
    EXPECT_EQ(m_dc.GetPixel(9, 9), kWhite);
    // An image leaves even an owned icon to its maker.
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST(ImageEx, AnOwnedImageListGoesWithTheImage)
{
    CImageList list;
    ASSERT_TRUE(CBitmapToolsDC().LoadImageList(kStripId, list, kMagenta));
    {
        CImageEx image;
        // For a moment both objects hold the same handle; with m_owned set, the image is the one
        // that frees it at the end of the scope.
        image.m_handle = list.m_hImageList;
        image.m_owned = true;
    }
    // The image freed the list (the leak checker of the sanitizer build sees it otherwise).
    list.m_hImageList = nullptr;
}

} // namespace
