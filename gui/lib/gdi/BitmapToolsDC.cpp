/*
 * Loads image lists from bitmap resources and draws whole bitmaps into a rectangle. Both drawing
 * methods take the same path: a CSelectedBitmap puts the bitmap into a temporary memory context,
 * its size tells whether that worked, and the blit reads from that context. When the bitmap can't
 * be selected they return without drawing.
 */
#include "gui/lib/gdi/BitmapToolsDC.h"

#include "platform/ui/Resources.h"

#include <algorithm>
#include <optional>

namespace lib::gdi
{

namespace
{

// A memory device context holding the bitmap for the time of one blit.
class CSelectedBitmap
{
public:
    CSelectedBitmap(CDC* target, HBITMAP bitmap)
    {
        BITMAP info{};
        // GetObjectType rejects handles that are not bitmaps, such as icons, before GetObjectW
        // fills the size. An early return leaves m_size empty, which is how callers learn of the
        // failure.
        if (target == nullptr || bitmap == nullptr || GetObjectType(bitmap) != OBJ_BITMAP ||
            GetObjectW(bitmap, sizeof(info), &info) == 0 || !m_dc.CreateCompatibleDC(target))
            return;
        m_old = m_dc.SelectObject(static_cast<HGDIOBJ>(bitmap));
        if (m_old != nullptr)
            m_size = CSize(info.bmWidth, info.bmHeight);
    }
    CSelectedBitmap(const CSelectedBitmap&) = delete;
    CSelectedBitmap& operator=(const CSelectedBitmap&) = delete;
    ~CSelectedBitmap()
    {
        // The bitmap must leave the context before m_dc is destroyed; this body runs before the
        // members go.
        if (m_old != nullptr)
            m_dc.SelectObject(m_old);
    }

    // The bitmap's size, or nothing when it could not be selected.
    const std::optional<CSize>& Size() const { return m_size; }
    CDC* DC() { return &m_dc; }

private:
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
    std::optional<CSize> m_size;
};

} // namespace

bool CBitmapToolsDC::IsSupported() const
{
    return true;
}

bool CBitmapToolsDC::LoadImageList(UINT resourceId, CImageList& list, COLORREF mask) const
{
    CBitmap bitmap;
    if (!bitmap.Attach(LoadBitmapResource(resourceId)))
        return false;
    BITMAP info{};
    if (bitmap.GetBitmap(&info) == 0)
        return false;
    // A strip of 64 by 16 pixels gives 16 by 16 cells, so Add splits it into four images.
    const int cell = std::min(info.bmWidth, info.bmHeight);
    if (!list.Create(cell, cell, ILC_COLOR32 | ILC_MASK, 0, 1))
        return false;
    return list.Add(&bitmap, mask) >= 0;
}

void CBitmapToolsDC::AlphaBlendBitmap(CDC* dc, const CRect& rect, HBITMAP bitmap) const
{
    CSelectedBitmap source(dc, bitmap);
    if (!source.Size())
        return;
    // The constant alpha of 255 adds no fading of its own, so only the alpha of each pixel counts;
    // AC_SRC_ALPHA expects colours already multiplied by it.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    dc->AlphaBlend(rect.left, rect.top, rect.Width(), rect.Height(), source.DC(), 0, 0, source.Size()->cx,
                   source.Size()->cy, blend);
}

void CBitmapToolsDC::StretchBitmap(CDC* dc, const CRect& rect, HBITMAP bitmap, DWORD rop) const
{
    CSelectedBitmap source(dc, bitmap);
    if (!source.Size())
        return;
    dc->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), source.DC(), 0, 0, source.Size()->cx,
                   source.Size()->cy, rop);
}

} // namespace lib::gdi
