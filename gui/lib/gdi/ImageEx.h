#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/ImageList.h"

#include <variant>

namespace lib::gdi
{

enum class ImageKind
{
    None = 0,
    Icon = 1,
    Bitmap = 2,
    ImageList = 3
};

// A small image holder: an icon, a bitmap or an image list. The handle's alternative is the image's
// kind, in the order of ImageKind.
class CImageEx
{
public:
    using Handle = std::variant<std::monostate, HICON, HBITMAP, HIMAGELIST>;

    CImageEx() = default;
    CImageEx(const CImageEx&) = delete;
    CImageEx& operator=(const CImageEx&) = delete;
    // Destroys the handle only when the image owns it and it is an image list; icons and bitmaps
    // stay with whoever made them.
    virtual ~CImageEx();

    [[nodiscard]] ImageKind GetKind() const { return static_cast<ImageKind>(m_handle.index()); }

    // Icon: at the rectangle's top-left corner. Bitmap: deeper than 24 bits blended by its alpha,
    // otherwise copied, stretched into the rectangle. Image list: nothing is drawn. False without a
    // handle or device context.
    [[nodiscard]] bool Draw(CDC* dc, const CRect& rect) const;

    int m_bitDepth = 24;
    bool m_owned = false;
    Handle m_handle;
};

} // namespace lib::gdi
