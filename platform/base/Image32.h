#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A 32-bit bitmap, top-down; each pixel 0xAARRGGBB, so B, G, R, A in memory (as QImage::Format_ARGB32).
class CImage32
{
public:
    static constexpr int kMaxSide = 16384;
    // 256 MB of pixels at most, whatever the sides.
    static constexpr std::size_t kMaxPixels = std::size_t{1} << 26;

    CImage32() = default;

    // False (and null) for a side below 1 or above kMaxSide, or more than kMaxPixels. Pixels start as 0.
    [[nodiscard]] bool Create(int width, int height);
    void Destroy();
    bool IsNull() const { return m_width == 0; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    std::size_t GetStride() const { return static_cast<std::size_t>(m_width) * 4; }

    std::uint32_t& Pixel(int x, int y) { return m_pixels[Index(x, y)]; }
    std::uint32_t Pixel(int x, int y) const { return m_pixels[Index(x, y)]; }
    std::uint32_t* Bits() { return m_pixels.data(); }
    const std::uint32_t* Bits() const { return m_pixels.data(); }

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
