/*
 * Builds bitmaps and icons as heap handles around a QImage and moves pixels between those handles,
 * CImage32 and raw buffers. The functions that allocate a bitmap check its size, fill or copy its
 * pixels and return a new handle, or null on failure. The CBitmap methods obtain such a handle
 * first and then attach it to the object.
 */
#include "platform/ui/Bitmap.h"

#include "platform/ui/DC.h"
#include "platform/ui/Resources.h"

#include <cstring>

namespace platform::ui
{

namespace
{

// 96 dots per inch in dots per metre, as QImage keeps it.
constexpr int kScreenDotsPerMeter = 3780;

bool SizeAllowed(int width, int height)
{
    return width >= 1 && height >= 1 && width <= CImage32::kMaxSide && height <= CImage32::kMaxSide;
}

QImage NewImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // QImage comes back null when its memory can't be allocated. The null image is passed on, and
    // the callers test for it before they touch a row.
    if (!image.isNull())
    {
        image.setDotsPerMeterX(kScreenDotsPerMeter);
        image.setDotsPerMeterY(kScreenDotsPerMeter);
    }
    return image;
}

} // namespace

HBITMAP CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull() || !SizeAllowed(image.width(), image.height()))
        return nullptr;
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    // convertToFormat shares the pixels when the image is already ARGB32, so detaching gives the
    // handle its own copy.
    copy.detach();
    copy.setDotsPerMeterX(kScreenDotsPerMeter);
    copy.setDotsPerMeterY(kScreenDotsPerMeter);
    return new CBitmapHandle(std::move(copy));
}

QImage* GetBitmapImage(HBITMAP bitmap)
{
    // The pointer leads into the handle itself and is valid only while the handle lives.
    return bitmap ? &bitmap->m_image : nullptr;
}

HBITMAP CreateBitmapFromImage32(const CImage32& image)
{
    if (image.IsNull())
        return nullptr;
    QImage target = NewImage(image.GetWidth(), image.GetHeight());
    if (target.isNull())
        return nullptr;
    // Rows are copied singly because scanLine finds each target row by Qt's own stride, while the
    // source rows follow each other without a gap: at width 100, row 2 starts at element 200.
    for (int y = 0; y < image.GetHeight(); ++y)
        std::memcpy(target.scanLine(y), image.Bits() + static_cast<std::size_t>(y) * image.GetWidth(),
                    image.GetStride());
    return new CBitmapHandle(std::move(target));
}

bool GetImage32FromBitmap(HBITMAP bitmap, CImage32& image)
{
    if (!bitmap || bitmap->m_image.isNull())
        return false;
    const QImage& source = bitmap->m_image;
    if (!image.Create(source.width(), source.height()))
        return false;
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(image.Bits() + static_cast<std::size_t>(y) * image.GetWidth(), source.constScanLine(y),
                    image.GetStride());
    return true;
}

} // namespace platform::ui

using namespace platform::ui;

HBITMAP CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (!SizeAllowed(width, height))
        return nullptr;
    QImage image = NewImage(width, height);
    if (image.isNull())
        return nullptr;
    // Opaque black: the top byte is alpha, so a plain zero fill would be transparent.
    image.fill(0xFF000000u);
    return new CBitmapHandle(std::move(image));
}

HBITMAP CreateDIBSection(CDC*, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD)
{
    // Cleared before any check, so each failing return leaves the caller a null pointer.
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || info->bmiHeader.biBitCount != 32 ||
        info->bmiHeader.biCompression != BI_RGB)
        return nullptr;
    const LONG width = info->bmiHeader.biWidth;
    const LONG height = info->bmiHeader.biHeight;
    // A negative height marks a top-down section, so -200 means 200 rows; the check and the image
    // use the size without its sign.
    if (!SizeAllowed(width, height < 0 ? -height : height))
        return nullptr;
    QImage image = NewImage(width, height < 0 ? -height : height);
    if (image.isNull())
        return nullptr;
    image.fill(0u);
    auto* handle = new CBitmapHandle(std::move(image));
    // QImage keeps its top row first, which fits only a negative height; with a positive one the
    // call still succeeds and *bits stays null. The pointer is taken after the move, from the
    // image the handle owns.
    if (bits && height < 0)
        *bits = handle->m_image.bits();
    return handle;
}

HICON CreateIconFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    return new CIconHandle(image.convertToFormat(QImage::Format_ARGB32));
}

BOOL DestroyIcon(HICON icon)
{
    if (!icon)
        return FALSE;
    delete icon;
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || bitsPerPixel != 32)
        return FALSE;
    HBITMAP handle = ::CreateCompatibleBitmap(nullptr, width, height);
    if (!handle)
        return FALSE;
    if (bits)
    {
        const auto* source = static_cast<const unsigned char*>(bits);
        // The caller's rows are packed at 4 bytes a pixel: width 10 gives 40-byte rows, with row 3
        // at byte 120. The buffer must hold width * height * 4 bytes. Without a buffer the bitmap
        // stays black.
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(handle->m_image.scanLine(y), source + row * static_cast<std::size_t>(y), row);
    }
    return Attach(handle);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    HBITMAP handle = ::CreateCompatibleBitmap(dc, width, height);
    return handle ? Attach(handle) : FALSE;
}

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    HBITMAP handle = LoadBitmapResource(resourceId);
    return handle ? Attach(handle) : FALSE;
}

CBitmap* CBitmap::FromHandle(HBITMAP handle)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(handle));
}
