/*
 * Converts between 32-bit images and PNG data through libpng, in memory or to a file. Loading
 * checks the signature, the header and the plausible size in that order before it allocates
 * pixels, then reads the rows and packs them into an image. Both ways of saving share Encode and
 * differ only in the sink that collects the bytes. PNG rows run from the image's bottom row up in
 * both directions, so a saved image loads back the right way up; changing one side alone would
 * flip it.
 */
#include "core/lib/gdi/Png.h"

#include "platform/base/SafeFileWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace lib::gdi
{

namespace
{

constexpr std::size_t kSignatureSize = 8;
// Deflate cannot expand data more than about 1032 times; a header promising more image than the bytes
// could hold is refused before anything is allocated for it.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr std::uint64_t kInflateSlack = 4096;

// libpng requires that an error handler does not return. The jump lands in the setjmp of whichever
// of ReadHeader, ReadRows or WriteImage is running, and that function returns false.
[[noreturn]] void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

struct CMemoryReader
{
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    // Never passes size, so size - position cannot wrap around. Loading starts it behind the
    // signature.
    std::size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<CMemoryReader*>(png_get_io_ptr(png));
    // Compared with what is left, because position + length could overflow. png_error does not
    // return, so the copy below is not reached.
    if (length > reader->size - reader->position)
        png_error(png, "read past the end");
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

// Collects PNG output: into a fixed buffer while the total stays below its capacity, or into a
// growing vector.
struct CPngSink
{
    uint8_t* buffer = nullptr;
    std::size_t capacity = 0;
    std::vector<uint8_t>* grow = nullptr;
    // Counts the bytes that did not fit as well, which is how SavePNGToMemory learns that the
    // buffer was too small.
    std::size_t total = 0;
};

void WriteToSink(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<CPngSink*>(png_get_io_ptr(png));
    // With a fixed buffer of 100 bytes and 60 written, 39 more are copied but 40 are not. After
    // the first piece that does not fit, total has reached the capacity, so no later piece is
    // copied behind a gap.
    if (sink->grow != nullptr)
    {
        try
        {
            sink->grow->insert(sink->grow->end(), data, data + length);
        }
        catch (const std::bad_alloc&)
        {
            png_error(png, "out of memory");
        }
    }
    else if (sink->total + length < sink->capacity)
    {
        std::memcpy(sink->buffer + sink->total, data, length);
    }
    sink->total += length;
}

// Given to libpng because without a flush function it uses its own, which takes the io pointer for
// a FILE*.
void FlushNothing(png_structp) {}

// Owns the two libpng read structures. It lives in the caller of the functions that use setjmp, so
// a libpng error ends below its frame and the destructor still runs. If only the info structure
// fails, IsValid is false and the other one is still freed.
class CPngReadStruct
{
public:
    CPngReadStruct()
        : m_png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning))
    {
        if (m_png != nullptr)
            m_info = png_create_info_struct(m_png);
    }
    ~CPngReadStruct() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    CPngReadStruct(const CPngReadStruct&) = delete;
    CPngReadStruct& operator=(const CPngReadStruct&) = delete;

    bool IsValid() const { return m_png != nullptr && m_info != nullptr; }
    png_structp Png() const { return m_png; }
    png_infop Info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// The writing counterpart of CPngReadStruct, held by Encode outside the frame that libpng jumps
// back to.
class CPngWriteStruct
{
public:
    CPngWriteStruct()
        : m_png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning))
    {
        if (m_png != nullptr)
            m_info = png_create_info_struct(m_png);
    }
    ~CPngWriteStruct() { png_destroy_write_struct(&m_png, &m_info); }
    CPngWriteStruct(const CPngWriteStruct&) = delete;
    CPngWriteStruct& operator=(const CPngWriteStruct&) = delete;

    bool IsValid() const { return m_png != nullptr && m_info != nullptr; }
    png_structp Png() const { return m_png; }
    png_infop Info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// The functions below call libpng, which leaves them by longjmp on an error: no object with a
// destructor may live in their frames.

bool ReadHeader(png_structp png, png_infop info, CMemoryReader& reader, png_uint_32& width,
                png_uint_32& height)
{
    // Each function that calls libpng sets its own jump target, since one set in a function that
    // has returned must not be jumped to.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, &reader, ReadFromMemory);
    // The caller has already checked the signature and the reader starts after it, so libpng must
    // not look for it again.
    png_set_sig_bytes(png, static_cast<int>(kSignatureSize));
    // Set before the header is read, so that an image with a larger side fails inside
    // png_read_info.
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_read_info(png, info);
    int depth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    // Only 8-bit RGBA is read, and that is settled before a single row is.
    if (colorType != PNG_COLOR_TYPE_RGBA || depth != 8)
        return false;
    // Has to come before png_read_update_info, which settles the row layout that the check below
    // relies on.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The caller allocates width * 4 bytes a row; a longer row would write past its buffer.
    return png_get_rowbytes(png, info) == static_cast<std::size_t>(width) * 4;
}

bool ReadRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_read_image(png, rows);
    return true;
}

bool WriteImage(png_structp png, png_infop info, CPngSink& sink, png_uint_32 width, png_uint_32 height,
                png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, &sink, WriteToSink, FlushNothing);
    // The same format that ReadHeader accepts, and the one Encode prepares its rows in.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

bool PlausibleSize(png_uint_32 width, png_uint_32 height, std::size_t length)
{
    // Each row carries one filter byte besides its pixels. A 1000 by 1000 image is 4001000 raw
    // bytes and needs a file of at least 3873 bytes to pass; 100 by 100 is 40100 and passes even
    // at 70 bytes.
    const std::uint64_t raw =
        static_cast<std::uint64_t>(height) * (static_cast<std::uint64_t>(width) * 4 + 1);
    return raw <= static_cast<std::uint64_t>(length) * kMaxInflateRatio + kInflateSlack;
}

// Encodes the bitmap's bottom row first, as R, G, B, A.
bool Encode(const CImage32& bitmap, CPngSink& sink)
{
    if (bitmap.IsNull())
        return false;
    // A copy, so the swap below leaves the bitmap itself unchanged. The row pointers point into
    // it, so it must not be resized before the image is written.
    std::vector<uint8_t> pixels = GetBitmapPixels32(bitmap);
    const auto width = static_cast<std::size_t>(bitmap.GetWidth());
    const auto height = static_cast<std::size_t>(bitmap.GetHeight());
    std::vector<png_bytep> rows(height);
    for (std::size_t r = 0; r < height; ++r)
    {
        uint8_t* row = pixels.data() + r * width * 4;
        // GetBitmapPixels32 gives B, G, R, A; exchanging bytes 0 and 2 makes it the R, G, B, A
        // that PNG stores.
        for (std::size_t x = 0; x < width; ++x)
            std::swap(row[x * 4], row[x * 4 + 2]);
        rows[r] = row;
    }
    CPngWriteStruct png;
    if (!png.IsValid())
        return false;
    return WriteImage(png.Png(), png.Info(), sink, static_cast<png_uint_32>(width),
                      static_cast<png_uint_32>(height), rows.data());
}

} // namespace

CImage32 LoadPNGFromMemory(const uint8_t* bytes, std::size_t length)
{
    // The length is tested first, because png_sig_cmp reads eight bytes.
    if (bytes == nullptr || length < kSignatureSize || png_sig_cmp(bytes, 0, kSignatureSize) != 0)
        return {};
    CPngReadStruct png;
    if (!png.IsValid())
        return {};
    CMemoryReader reader{bytes, length, kSignatureSize};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeader(png.Png(), png.Info(), reader, width, height) || !PlausibleSize(width, height, length))
        return {};
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    try
    {
        pixels.resize(stride * height);
        rows.resize(height);
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
    // PNG row r lands in buffer row height-1-r.
    for (std::size_t r = 0; r < height; ++r)
        rows[r] = pixels.data() + (height - 1 - r) * stride;
    // Data that ends too early fails here, and the rows read so far are dropped, not returned as a
    // partial image.
    if (!ReadRows(png.Png(), rows.data()))
        return {};
    return CreateDIBFromRGBA(pixels.data(), static_cast<int>(width), static_cast<int>(height));
}

std::size_t SavePNGToMemory(const CImage32& bitmap, uint8_t* buffer, std::size_t capacity)
{
    if (buffer == nullptr)
        return 0;
    CPngSink sink{buffer, capacity, nullptr, 0};
    // The PNG must be strictly smaller than the buffer; an exact fit counts as too small and gives
    // 0. The buffer may then already hold the beginning of the data.
    if (!Encode(bitmap, sink) || sink.total >= capacity)
        return 0;
    return sink.total;
}

int SavePNGToFile(const CImage32& bitmap, const CString& path)
{
    const std::string utf8 = path.ToUtf8();
    return WritePNGFile(bitmap, utf8.c_str());
}

int WritePNGFile(const CImage32& bitmap, const char* path)
{
    if (path == nullptr)
        return -1;
    // The whole PNG is encoded in memory before the writer is opened, so a failed encoding does
    // not touch the path.
    std::vector<uint8_t> bytes;
    CPngSink sink{nullptr, 0, &bytes, 0};
    if (!Encode(bitmap, sink))
        return -1;
    platform::CSafeFileWriter writer;
    // The steps stop at the first failure, so Commit is reached only after all the bytes were
    // written.
    if (!writer.Open(CString::FromUtf8(path)) || !writer.Write(bytes.data(), bytes.size()) ||
        !writer.Commit())
        return -1;
    return 0;
}

CImage32 CreateDIBFromRGBA(const uint8_t* pixels, int width, int height)
{
    CImage32 image;
    if (pixels == nullptr || !image.Create(width, height))
        return {};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    uint32_t* out = image.Bits();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Packs R, G, B, A into 0xAARRGGBB: the bytes 11, 22, 33, FF become 0xFF112233. Rows are
        // taken in the order given, without a flip.
        const uint8_t* p = pixels + i * 4;
        out[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                 static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]);
    }
    return image;
}

std::vector<uint8_t> GetBitmapPixels32(const CImage32& bitmap)
{
    if (bitmap.IsNull())
        return {};
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    uint8_t* out = pixels.data();
    // Rows go out from the bottom up, and each pixel low byte first: 0xFF112233 gives 33, 22, 11,
    // FF. This is not the input CreateDIBFromRGBA expects; passing it there directly would flip
    // the image and exchange red and blue.
    for (int y = height - 1; y >= 0; --y)
    {
        for (int x = 0; x < width; ++x)
        {
            const uint32_t p = bitmap.Pixel(x, y);
            *out++ = static_cast<uint8_t>(p);
            *out++ = static_cast<uint8_t>(p >> 8);
            *out++ = static_cast<uint8_t>(p >> 16);
            *out++ = static_cast<uint8_t>(p >> 24);
        }
    }
    return pixels;
}

} // namespace lib::gdi
