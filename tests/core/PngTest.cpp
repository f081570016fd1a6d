/*
 * Checks PNG reading and writing in memory and on disk, then bitmap rotation and size. Two sides
 * guard against errors that cancel out in a round trip: a composer builds PNG bytes without the
 * loader's help, and libpng decodes what the writer produced. Together they pin the row order,
 * where the first PNG row is the bottom image row. Refused input shows up as a null image, a
 * length of 0 or a result of -1.
 */
#include "core/lib/gdi/Png.h"
#include "core/lib/gdi/BitmapTools.h"

#include "platform/base/SafeFileWriter.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using lib::gdi::CBitmapTools;
using lib::gdi::LoadPNGFromMemory;
using lib::gdi::SavePNGToMemory;

namespace
{

using Bytes = std::vector<uint8_t>;

// An independent PNG writer: chunks composed from the format's tables, zlib for the data and the CRC.
class CPngComposer
{
public:
    // Builds signature, IHDR, one IDAT and IEND. The caller supplies raw with a filter byte before
    // each row, and nothing checks its length against width and height, which lets tests compose
    // images with too little data.
    static Bytes Compose(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, const Bytes& raw,
                         uint8_t interlace = 0)
    {
        Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        Bytes header;
        PutU32(header, width);
        PutU32(header, height);
        header.insert(header.end(), {depth, colorType, 0, 0, interlace});
        AddChunk(out, "IHDR", header);
        // compressBound gives the largest size the output can need; compress then overwrites size
        // with the real length, and the buffer is cut to it.
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        Bytes data(size);
        EXPECT_EQ(compress(data.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
        data.resize(size);
        AddChunk(out, "IDAT", data);
        AddChunk(out, "IEND", {});
        return out;
    }

    // Rows of R, G, B, A bytes with filter type 0.
    static Bytes RgbaRows(const std::vector<std::vector<uint32_t>>& rows)
    {
        Bytes raw;
        for (const auto& row : rows)
        {
            raw.push_back(0);
            for (const uint32_t rgba : row)
                PutU32(raw, rgba);
        }
        return raw;
    }

private:
    // PNG stores integers with the high byte first, so 0x11223344 becomes 11 22 33 44. RgbaRows
    // relies on the same order to turn one number into R, G, B, A.
    static void PutU32(Bytes& out, uint32_t v)
    {
        out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    }
    // The length counts the data alone, while the checksum covers the type and the data, so both
    // are joined in body before crc32 runs.
    static void AddChunk(Bytes& out, const char* type, const Bytes& data)
    {
        PutU32(out, static_cast<uint32_t>(data.size()));
        Bytes body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        PutU32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    }
};

// 0xAARRGGBB from R, G, B, A bytes.
uint32_t Argb(uint32_t rgba)
{
    // Alpha moves from the lowest byte to the highest and the colours shift down: 0x11223344
    // becomes 0x44112233.
    return (rgba & 0xFF) << 24 | rgba >> 8;
}

// A 3 x 2 image whose every pixel differs in each channel, alpha between 0 and 255 included.
CImage32 Asymmetric()
{
    CImage32 image;
    EXPECT_TRUE(image.Create(3, 2));
    // Distinct values make a swapped channel, a mirrored row or a flipped image fail the
    // comparison. Pixels with little or no alpha also show whether colours survive without
    // premultiplying.
    const uint32_t pixels[2][3] = {{0x10203040, 0x50607080, 0x90A0B0C0},
                                   {0xFF000001, 0x00FF0002, 0x7F0000FF}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.Pixel(x, y) = pixels[y][x];
    return image;
}

void ExpectSamePixels(const CImage32& a, const CImage32& b)
{
    // A failed ASSERT leaves this helper alone, not the calling test, but it does keep the loops
    // from reading outside the smaller image.
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            EXPECT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
}

Bytes Encode(const CImage32& image)
{
    // 64 KiB is ample for the tiny test images. A failed save returns 0, so callers see an empty
    // vector.
    Bytes buffer(1 << 16);
    const std::size_t length = SavePNGToMemory(image, buffer.data(), buffer.size());
    buffer.resize(length);
    return buffer;
}

} // namespace

TEST(PngConversion, RoundTripKeepsEveryPixelInPlace)
{
    const CImage32 image = Asymmetric();
    const Bytes png = Encode(image);
    ASSERT_FALSE(png.empty());
    ExpectSamePixels(LoadPNGFromMemory(png.data(), png.size()), image);
}

TEST(PngConversion, WrittenPngStoresTheBottomRowFirst)
{
    const CImage32 image = Asymmetric();
    const Bytes png = Encode(image);

    // Read back with libpng's simplified reader, not the code under test.
    png_image decoded{};
    decoded.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&decoded, png.data(), png.size()));
    // Bytes in the order B, G, R, A read as 0xAARRGGBB in a little-endian uint32_t, so they
    // compare directly with Pixel.
    decoded.format = PNG_FORMAT_BGRA;
    ASSERT_EQ(decoded.width, 3u);
    ASSERT_EQ(decoded.height, 2u);
    std::vector<uint32_t> rows(6);
    ASSERT_TRUE(png_image_finish_read(&decoded, nullptr, rows.data(), 0, nullptr));
    // The six values are two rows of three: indexes 0 to 2 are the first PNG row and must equal
    // image row 1, and 3 to 5 must equal image row 0.
    for (int x = 0; x < 3; ++x)
    {
        EXPECT_EQ(rows[static_cast<std::size_t>(x)], image.Pixel(x, 1));
        EXPECT_EQ(rows[static_cast<std::size_t>(3 + x)], image.Pixel(x, 0));
    }
}

TEST(PngConversion, ForeignPngReadsUpsideDown)
{
    const std::vector<std::vector<uint32_t>> rows = {{0xFF000080, 0x00FF00FF}, {0x0000FF40, 0x12345678}};
    const Bytes png = CPngComposer::Compose(2, 2, 8, 6, CPngComposer::RgbaRows(rows));
    const CImage32 image = LoadPNGFromMemory(png.data(), png.size());
    ASSERT_FALSE(image.IsNull());
    // PNG row r lands in image row 1 - r, so 0xFF000080, the first value of the first row, is
    // expected at (0, 1) as 0x80FF0000.
    for (int r = 0; r < 2; ++r)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(image.Pixel(x, 1 - r),
                      Argb(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)]));
}

TEST(PngConversion, InterlacedPngReads)
{
    // Adam7 on a 2 x 1 image: pass 1 holds pixel 0 and pass 6 pixel 1, each its own one-pixel row.
    const Bytes raw = {0, 0x11, 0x22, 0x33, 0x44, 0, 0x55, 0x66, 0x77, 0x88};
    const Bytes png = CPngComposer::Compose(2, 1, 8, 6, raw, 1);
    const CImage32 image = LoadPNGFromMemory(png.data(), png.size());
    ASSERT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.Pixel(0, 0), Argb(0x11223344));
    EXPECT_EQ(image.Pixel(1, 0), Argb(0x55667788));
}

TEST(PngConversion, DamagedOrForeignKindsGiveNull)
{
    const Bytes good = CPngComposer::Compose(2, 2, 8, 6, CPngComposer::RgbaRows({{1, 2}, {3, 4}}));
    ASSERT_FALSE(LoadPNGFromMemory(good.data(), good.size()).IsNull());
    Bytes badCrc = good;
    // The signature takes 8 bytes, the IHDR length and type 8 and its data 13, so the checksum
    // starts at 29.
    badCrc[29] ^= 0xFF; // inside the IHDR checksum
    Bytes badData = good;
    // IHDR ends at 33 and the IDAT length and type take 8 more, so its data starts at 41 and this
    // is the fifth byte of it.
    badData[45] ^= 0x5A; // inside the compressed rows
    // Cutting 20 bytes removes the 12-byte IEND chunk, the 4-byte IDAT checksum and the last 4
    // data bytes. The colour type 2 and grey cases have rows of the right length, 1 + 2 * 3 and 1
    // + 2 * 2 bytes, so it is the pixel kind that gets them refused.
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"seven bytes", Bytes(good.begin(), good.begin() + 7)},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"truncated rows", Bytes(good.begin(), good.end() - 20)},
        {"bad checksum", badCrc},
        {"damaged data", badData},
        {"colour type 2", CPngComposer::Compose(2, 1, 8, 2, Bytes{0, 1, 2, 3, 4, 5, 6})},
        {"grey with alpha", CPngComposer::Compose(2, 1, 8, 4, Bytes{0, 1, 2, 3, 4})},
        // 8 bytes a pixel would overrun 4-byte rows.
        {"16-bit RGBA", CPngComposer::Compose(2, 2, 16, 6, Bytes(2 * (1 + 16), 0x7F))},
        {"too wide", CPngComposer::Compose(100000, 1, 8, 6, Bytes(5, 0))},
        {"more image than the bytes can hold", CPngComposer::Compose(8000, 8000, 8, 6, Bytes(5, 0))},
        {"too few rows", CPngComposer::Compose(2, 3, 8, 6, CPngComposer::RgbaRows({{1, 2}}))},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(LoadPNGFromMemory(c.bytes.data(), c.bytes.size()).IsNull()) << c.name;
    EXPECT_TRUE(LoadPNGFromMemory(nullptr, 100).IsNull());
}

TEST(PngConversion, OutputMustFitBelowTheCapacity)
{
    const CImage32 image = Asymmetric();
    const std::size_t length = Encode(image).size();
    ASSERT_GT(length, 0u);
    // The capacity must exceed the PNG length by at least one byte: length + 1 succeeds, while
    // exactly length is refused with 0.
    Bytes buffer(length + 1);
    EXPECT_EQ(SavePNGToMemory(image, buffer.data(), length + 1), length);
    EXPECT_EQ(SavePNGToMemory(image, buffer.data(), length), 0u);
    EXPECT_EQ(SavePNGToMemory(image, buffer.data(), 10), 0u);
    EXPECT_EQ(SavePNGToMemory(CImage32(), buffer.data(), buffer.size()), 0u);
}

class PngFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array is needed because mkdtemp fills in the X characters in place.
        char pattern[] = "/tmp/ondalis-png-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    static Bytes ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    std::string m_folder;
};

TEST_F(PngFile, WrittenFileReadsBack)
{
    const std::string path = m_folder + "/flag.png";
    ASSERT_EQ(lib::gdi::SavePNGToFile(Asymmetric(), CString::FromUtf8(path)), 0);
    const Bytes bytes = ReadAll(path);
    ExpectSamePixels(LoadPNGFromMemory(bytes.data(), bytes.size()), Asymmetric());
}

TEST_F(PngFile, FailedWriteLeavesTheOldFile)
{
    const std::string path = m_folder + "/flag.png";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the failing write starts.
    std::ofstream(path) << "old";
    {
        // The limit lasts for this block only. The two later failures have their own causes, a
        // missing folder and a null image.
        const platform::CSafeFileWriter::CTestWriteLimit limit(10);
        EXPECT_EQ(lib::gdi::WritePNGFile(Asymmetric(), path.c_str()), -1);
    }
    EXPECT_EQ(ReadAll(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(lib::gdi::WritePNGFile(Asymmetric(), (m_folder + "/missing/flag.png").c_str()), -1);
    EXPECT_EQ(lib::gdi::WritePNGFile(CImage32(), path.c_str()), -1);
}

TEST(BitmapTools, RotatesByQuarterTurns)
{
    // Rows from the top of a 3 x 2 image: a b c / d e f.
    CImage32 image;
    ASSERT_TRUE(image.Create(3, 2));
    const char* source = "abcdef";
    for (int i = 0; i < 6; ++i)
        image.Pixel(i % 3, i / 3) = static_cast<uint32_t>(source[i]);
    // For 90 degrees the right column c f becomes the top row, then b e, then a d, giving "cfbead"
    // at width 2. The height needs no check of its own, because a wrong one changes the length of
    // the collected text.
    const struct
    {
        int angle;
        int width;
        const char* rows; // top row first
    } cases[] = {
        {90, 2, "cfbead"}, // counter-clockwise
        {180, 3, "fedcba"},
        {270, 2, "daebfc"}, // clockwise
    };
    const CBitmapTools tools;
    for (const auto& c : cases)
    {
        const CImage32 rotated = tools.RotateBitmap(image, c.angle);
        ASSERT_EQ(rotated.GetWidth(), c.width) << c.angle;
        std::string text;
        for (int y = 0; y < rotated.GetHeight(); ++y)
            for (int x = 0; x < rotated.GetWidth(); ++x)
                text += static_cast<char>(rotated.Pixel(x, y));
        EXPECT_EQ(text, c.rows) << c.angle;
    }
    // Angles that are not quarter turns give a null image, and so does a null source.
    EXPECT_TRUE(tools.RotateBitmap(image, 45).IsNull());
    EXPECT_TRUE(tools.RotateBitmap(CImage32(), 90).IsNull());
}

TEST(BitmapTools, SizeOfANullBitmapIsZero)
{
    const CBitmapTools tools;
    EXPECT_EQ(tools.GetBitmapSize(CImage32()).cx, 0);
    EXPECT_EQ(tools.GetBitmapSize(Asymmetric()).cx, 3);
    EXPECT_EQ(tools.GetBitmapSize(Asymmetric()).cy, 2);
}
