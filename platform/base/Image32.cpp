/*
 * Allocates and releases the pixel buffer of CImage32; the old image goes before the new size is
 * checked, so a refused size leaves a null image.
 */
#include "platform/base/Image32.h"

bool CImage32::Create(int width, int height)
{
    Destroy();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (count > kMaxPixels)
        return false;
    m_pixels.assign(count, 0u);
    m_width = width;
    m_height = height;
    return true;
}

void CImage32::Destroy()
{
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_width = 0;
    m_height = 0;
}
