/*
 * Cuts strips of pictures into a list of single images and hands them out by index. Resources and
 * bitmaps both pass through AddStrip, which uses the size set at that moment, so the size has to
 * be set before loading.
 */
#include "platform/ui/ToolBarImages.h"

void CMFCToolBarImages::SetImageSize(CSize size, BOOL)
{
    if (size.cx > 0 && size.cy > 0)
    {
        m_size = size;
    }
}

int CMFCToolBarImages::AddStrip(const QImage& strip)
{
    if (strip.isNull() || strip.width() < m_size.cx)
    {
        return -1;
    }
    const int first = GetCount();
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    // A remainder narrower than one image is dropped: a strip 40 wide at size 16 gives two images.
    for (int x = 0; x + m_size.cx <= argb.width(); x += m_size.cx)
    {
        // A strip lower than the set height gives lower images, without padding.
        m_images.push_back(argb.copy(x, 0, m_size.cx, std::min<int>(m_size.cy, argb.height())));
    }
    return first;
}

BOOL CMFCToolBarImages::Load(UINT bitmapId)
{
    return AddStrip(QImage(QStringLiteral(":/res/bitmaps/%1.png").arg(bitmapId))) >= 0;
}

int CMFCToolBarImages::AddImage(HBITMAP bitmap, BOOL replaceAll)
{
    const QImage* image = platform::ui::GetBitmapImage(bitmap);
    if (image == nullptr)
    {
        return -1;
    }
    if (replaceAll)
    {
        // Cleared after the bitmap was found, so a bad handle leaves the list as it was.
        Clear();
    }
    // A single image smaller than the list's size still counts as one image.
    if (image->width() < m_size.cx)
    {
        m_images.push_back(image->convertToFormat(QImage::Format_ARGB32));
        return GetCount() - 1;
    }
    return AddStrip(*image);
}

HICON CMFCToolBarImages::ExtractIcon(int index) const
{
    const QImage image = GetImage(index);
    return image.isNull() ? nullptr : CreateIconFromImage(image);
}

QImage CMFCToolBarImages::GetImage(int index) const
{
    return index >= 0 && index < GetCount() ? m_images[static_cast<std::size_t>(index)] : QImage();
}
