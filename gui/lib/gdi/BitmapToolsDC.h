#pragma once

#include "core/lib/gdi/BitmapTools.h"
#include "platform/ui/DC.h"
#include "platform/ui/ImageList.h"

namespace lib::gdi
{

// The bitmap tools that need a device context or the program's resources: image lists from bitmap
// resources and drawing a bitmap into a rectangle. The pixel tools come from the base class.
class CBitmapToolsDC : public CBitmapTools
{
public:
    // Always true.
    virtual bool IsSupported() const;

    // The bitmap resource at its own size, cut into square cells of its smaller side, with the mask
    // colour transparent. False when loading, creating or adding fails.
    [[nodiscard]] bool LoadImageList(UINT resourceId, CImageList& list, COLORREF mask) const;

    // The whole bitmap stretched into the rectangle, blended over the target by its per-pixel alpha.
    void AlphaBlendBitmap(CDC* dc, const CRect& rect, HBITMAP bitmap) const;
    // The whole bitmap stretched into the rectangle with the raster operation.
    void StretchBitmap(CDC* dc, const CRect& rect, HBITMAP bitmap, DWORD rop) const;
};

} // namespace lib::gdi
