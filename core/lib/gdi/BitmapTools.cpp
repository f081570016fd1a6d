/*
 * Measures 32-bit bitmaps and turns them by quarter turns, copying pixel by pixel into a new image
 * and leaving the source untouched.
 */
#include "core/lib/gdi/BitmapTools.h"

namespace lib::gdi
{

bool CBitmapTools::ConvertToDIBSection(CImage32&)
{
    return false;
}

SBitmapSize CBitmapTools::GetBitmapSize(const CImage32& bitmap) const
{
    if (bitmap.IsNull())
        return {};
    return {bitmap.GetWidth(), bitmap.GetHeight()};
}

CImage32 CBitmapTools::RotateBitmap(const CImage32& bitmap, int angle) const
{
    if (bitmap.IsNull() || (angle != 90 && angle != 180 && angle != 270))
        return {};
    const int w = bitmap.GetWidth();
    const int h = bitmap.GetHeight();
    // A quarter turn swaps the sides: 3 by 2 becomes 2 by 3.
    const bool quarter = angle != 180;
    CImage32 rotated;
    if (!rotated.Create(quarter ? h : w, quarter ? w : h))
        return {};
    const int rh = rotated.GetHeight();
    // Positions (x, y) count from the bottom-left corner; the images store rows from the top.
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            int nx = 0;
            int ny = 0;
            switch (angle)
            {
            // In a 3 by 2 bitmap the bottom-left pixel (0, 0) goes to (1, 0), the bottom-right
            // corner of the result.
            case 90:
                nx = h - 1 - y;
                ny = x;
                break;
            case 180:
                nx = w - 1 - x;
                ny = h - 1 - y;
                break;
            // Only 270 gets here, other angles having been refused above.
            default:
                nx = y;
                ny = w - 1 - x;
                break;
            }
            // Both rows are flipped, from bottom-up positions to top-down storage.
            rotated.Pixel(nx, rh - 1 - ny) = bitmap.Pixel(x, h - 1 - y);
        }
    }
    return rotated;
}

} // namespace lib::gdi
