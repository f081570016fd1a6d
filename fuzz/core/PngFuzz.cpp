/*
 * Round-trips a PNG through memory and traps when the encoder fails or when the size or a pixel
 * changes; input that does not load is ignored.
 */
#include "core/lib/gdi/Png.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes any bytes; what decodes must encode and decode again to the same pixels.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CImage32 image = lib::gdi::LoadPNGFromMemory(data, size);
    if (image.IsNull())
        return 0;
    // Five bytes a pixel plus 4096, so a 10 by 10 image gets 4596; the cast makes the product a
    // size_t rather than an int.
    std::vector<uint8_t> buffer(static_cast<std::size_t>(image.GetWidth()) * image.GetHeight() * 5 + 4096);
    const std::size_t length = lib::gdi::SavePNGToMemory(image, buffer.data(), buffer.size());
    if (length == 0)
        __builtin_trap();
    const CImage32 again = lib::gdi::LoadPNGFromMemory(buffer.data(), length);
    if (again.GetWidth() != image.GetWidth() || again.GetHeight() != image.GetHeight())
        __builtin_trap();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (again.Pixel(x, y) != image.Pixel(x, y))
                __builtin_trap();
    return 0;
}
