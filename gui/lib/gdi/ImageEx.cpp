/*
 * Draws and releases an image whose kind is decided by the alternative held in the handle variant.
 * Draw first rules out a missing handle, then switches on the kind and leaves bitmaps to
 * CBitmapToolsDC.
 */
#include "gui/lib/gdi/ImageEx.h"

#include "gui/lib/gdi/BitmapToolsDC.h"

#include <type_traits>

namespace lib::gdi
{

namespace
{

// The empty alternative has no value to compare with null, so it is sorted out at compile time.
bool HasHandle(const CImageEx::Handle& handle)
{
    return std::visit(
        [](auto value)
        {
            if constexpr (std::is_same_v<decltype(value), std::monostate>)
                return false;
            else
                return value != nullptr;
        },
        handle);
}

} // namespace

CImageEx::~CImageEx()
{
    if (!m_owned || GetKind() != ImageKind::ImageList)
        return;
    // The list's wrapper frees it as it goes.
    CImageList owner;
    // std::get throws for another alternative, so the kind check above must come first.
    owner.m_hImageList = std::get<HIMAGELIST>(m_handle);
}

bool CImageEx::Draw(CDC* dc, const CRect& rect) const
{
    if (dc == nullptr || !HasHandle(m_handle))
        return false;
    const CBitmapToolsDC tools;
    switch (GetKind())
    {
    case ImageKind::None:
        return false;
    case ImageKind::Icon:
        dc->DrawIcon(rect.TopLeft(), std::get<HICON>(m_handle));
        break;
    case ImageKind::Bitmap:
        // The depth comes from m_bitDepth, not from the bitmap itself: 32 takes the alpha path,
        // the default of 24 the plain copy.
        if (m_bitDepth > 24)
            tools.AlphaBlendBitmap(dc, rect, std::get<HBITMAP>(m_handle));
        else
            tools.StretchBitmap(dc, rect, std::get<HBITMAP>(m_handle), SRCCOPY);
        break;
    case ImageKind::ImageList:
        break;
    }
    return true;
}

} // namespace lib::gdi
