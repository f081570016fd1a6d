#pragma once

#include "platform/base/Image32.h"
#include "platform/base/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Conversion between 32-bit bitmaps and 8-bit RGBA PNG images (colour type 6, not interlaced).
// Rows are mirrored vertically both ways: the first PNG row is the bitmap's bottom row. A bitmap written
// and read back keeps its orientation; a PNG made by another tool therefore shows upside down.
namespace lib::gdi
{

// Sides beyond this are refused when reading.
constexpr int kMaxPngSide = 8192;

// A null image when the bytes are no 8-bit RGBA PNG, are damaged, or describe an image too large.
[[nodiscard]] CImage32 LoadPNGFromMemory(const uint8_t* bytes, std::size_t length);

// The number of PNG bytes written into the buffer, or 0 when the PNG does not fit below the capacity
// or cannot be made (a null bitmap included).
[[nodiscard]] std::size_t SavePNGToMemory(const CImage32& bitmap, uint8_t* buffer, std::size_t capacity);

// 0 on success, -1 on failure. The file is replaced only after a complete write.
[[nodiscard]] int SavePNGToFile(const CImage32& bitmap, const CString& path);
[[nodiscard]] int WritePNGFile(const CImage32& bitmap, const char* path);

// A bitmap of the given size from top-down rows of R, G, B, A bytes (red and blue exchanged on copy).
[[nodiscard]] CImage32 CreateDIBFromRGBA(const uint8_t* pixels, int width, int height);

// The bitmap's pixels as B, G, R, A bytes, bottom row first; empty for a null bitmap.
[[nodiscard]] std::vector<uint8_t> GetBitmapPixels32(const CImage32& bitmap);

} // namespace lib::gdi
