#pragma once

#include "platform/base/Image32.h"
#include "platform/ui/GdiObject.h"

#include <QImage>

class CDC;

namespace platform::ui
{

// An icon: a 32-bit image with its transparency.
class CIconHandle
{
public:
    explicit CIconHandle(QImage image)
        : m_image(std::move(image))
    {
    }
    QImage m_image;
};

// The layer's bitmaps take the screen's 96 dots per inch.
constexpr int kScreenDpi = 96;

// A new 32-bit bitmap of the image (converted to Format_ARGB32); null for a null
// image or one larger than CImage32::kMaxSide on a side.
HBITMAP CreateBitmapFromImage(const QImage& image);
// The image of a bitmap, or null. While the bitmap is selected into a memory
// device context, that context's painter draws into it.
QImage* GetBitmapImage(HBITMAP bitmap);

// CImage32 and the bitmap share one pixel layout, so these copy rows as they are.
HBITMAP CreateBitmapFromImage32(const CImage32& image);
[[nodiscard]] bool GetImage32FromBitmap(HBITMAP bitmap, CImage32& image);

} // namespace platform::ui

using HICON = platform::ui::CIconHandle*;

HBITMAP CreateCompatibleBitmap(CDC* dc, int width, int height);
// 32 bits per pixel only (other depths give null). The rows are the bitmap's own,
// so bits are handed out only for a top-down (negative height) section.
HBITMAP CreateDIBSection(CDC* dc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);
BOOL DestroyIcon(HICON icon);
// An icon from a 32-bit image; null for a null image.
HICON CreateIconFromImage(const QImage& image);

class CBitmap : public CGdiObject
{
public:
    // A 32-bit bitmap of the size, black; other depths are refused.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Bitmap resource id from res/bitmaps.
    BOOL LoadBitmap(UINT resourceId);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }

    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP handle);
};
