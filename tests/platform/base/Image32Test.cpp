/*
 * Checks the size limits of the 32-bit image and its layout in memory. Pixels are written as whole
 * 32-bit values and then read back as raw bytes, which ties the tests to a little-endian machine.
 */
#include "platform/base/Image32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(Image32, CreateIsBounded)
{
    // 16384 passes as a side and 16385 does not. 16384 x 4097 is 67,125,248 pixels and must be
    // refused although both sides are allowed.
    const struct
    {
        int w, h;
        bool ok;
    } cases[] = {
        {1, 1, true},      {3, 2, true},      {0, 5, false},    {5, 0, false},        {-1, 5, false},
        {16385, 1, false}, {1, 16385, false}, {16384, 1, true}, {16384, 4097, false}, // each side fits, the
                                                                                      // pixel count does not
    };
    for (const auto& c : cases)
    {
        CImage32 image;
        EXPECT_EQ(image.Create(c.w, c.h), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(image.IsNull(), !c.ok);
        if (c.ok)
        {
            EXPECT_EQ(image.GetWidth(), c.w);
            EXPECT_EQ(image.GetHeight(), c.h);
        }
    }
}

TEST(Image32, PixelsAreTopDownInBgraOrder)
{
    CImage32 image;
    ASSERT_TRUE(image.Create(3, 2));
    EXPECT_EQ(image.Pixel(2, 1), 0u);
    image.Pixel(1, 0) = 0x80112233u; // A=0x80 R=0x11 G=0x22 B=0x33
    image.Pixel(0, 1) = 0xFF000001u;
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.Bits());
    const unsigned char second[4] = {0x33, 0x22, 0x11, 0x80};
    // Pixel (1, 0) starts 4 bytes in, and the low byte, blue, comes first.
    EXPECT_EQ(std::memcmp(bytes + 4, second, 4), 0);
    EXPECT_EQ(bytes[image.GetStride()], 0x01); // row 1 starts one stride in
    // 3 pixels of 4 bytes, with no padding.
    EXPECT_EQ(image.GetStride(), 12u);
    image.Destroy();
    EXPECT_TRUE(image.IsNull());
}

} // namespace
