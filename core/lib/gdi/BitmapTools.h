#pragma once

#include "platform/base/Image32.h"

namespace lib::gdi
{

struct SBitmapSize
{
    int cx = 0;
    int cy = 0;
};

// Pixel tools on 32-bit bitmaps. Drawing into a device context lives with the window layer.
class CBitmapTools
{
public:
    virtual ~CBitmapTools() = default;

    // A bitmap here always holds its pixels, so there is never anything to convert: false.
    virtual bool ConvertToDIBSection(CImage32& bitmap);

    // {0, 0} for a null bitmap.
    [[nodiscard]] SBitmapSize GetBitmapSize(const CImage32& bitmap) const;

    // A new bitmap turned counter-clockwise by 90, 180 or 270 degrees; null for any other angle.
    [[nodiscard]] CImage32 RotateBitmap(const CImage32& bitmap, int angle) const;
};

} // namespace lib::gdi
