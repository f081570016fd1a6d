/*
 * Fixes the binary format of CArchive byte by byte and checks its buffering, its end-of-data
 * behaviour and its errors. Values are stored in little-endian order without padding or type
 * marks, so a reader has to extract the same types in the same order as the writer inserted them.
 * Most tests work on a CMemFile, whose bytes can be compared directly or prepared by hand. The
 * buffer size is a parameter, which lets one test force values across buffer ends.
 */
#include "platform/base/Archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

Bytes Store(const std::function<void(CArchive&)>& write, int bufferSize = 4096)
{
    CMemFile file;
    CArchive ar(file, CArchive::store, bufferSize);
    write(ar);
    // The archive holds data in its buffer, so it has to be closed before the bytes of the file
    // are taken.
    ar.Close();
    return file.GetData();
}

TEST(Archive, WritesEveryTypeLittleEndian)
{
    COleDateTime stamp;
    stamp.m_status = COleDateTime::invalid;
    stamp.m_dt = 2.0;
    const Bytes bytes = Store(
        [&](CArchive& ar)
        {
            // The casts choose the overload and with it the number of bytes written; a plain -2
            // would be stored as a four-byte int.
            ar << std::int8_t(-2) << std::uint8_t(0xAB) << std::int16_t(-2) << std::uint16_t(0x1234)
               << std::int32_t(0x01020304) << std::uint32_t(0xA1B2C3D4u) << std::int64_t(-2)
               << std::uint64_t(0x0102030405060708ull) << 1.0f << 1.0 << true << false << stamp;
        });
    const Bytes expected = {
        0xFE,                                           // int8
        0xAB,                                           // uint8
        0xFE, 0xFF,                                     // int16
        0x34, 0x12,                                     // uint16
        0x04, 0x03, 0x02, 0x01,                         // int32
        0xD4, 0xC3, 0xB2, 0xA1,                         // uint32
        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // int64
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // uint64
        0x00, 0x00, 0x80, 0x3F,                         // float 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // double 1.0
        0x01, 0x00,                                     // bools
        0x01, 0x00, 0x00, 0x00,                         // date: status 1 (invalid) ...
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, // ... then the double 2.0
    };
    EXPECT_EQ(bytes, expected);
}

TEST(Archive, ReadsEveryTypeBack)
{
    // Mostly the bytes of the test above, with three differences: true is stored as 7, the date
    // has status 2, and a two-byte character 0x0041 follows at the end.
    const Bytes bytes = {
        0xFE, 0xAB, 0xFE, 0xFF, 0x34, 0x12, 0x04, 0x03, 0x02, 0x01, 0xD4, 0xC3, 0xB2, 0xA1, 0xFE,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, 0x07, 0x00, 0x02,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x41, 0x00,
    };
    CMemFile file(bytes);
    CArchive ar(file, CArchive::load);
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    bool yes = false;
    // Starts as true, the opposite of what is expected, so a read that leaves it untouched is
    // noticed.
    bool no = true;
    COleDateTime stamp;
    char16_t unit = 0;
    ar >> i8 >> u8 >> i16 >> u16 >> i32 >> u32 >> i64 >> u64 >> f >> d >> yes >> no >> stamp >> unit;
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i32, 0x01020304);
    EXPECT_EQ(u32, 0xA1B2C3D4u);
    EXPECT_EQ(i64, -2);
    EXPECT_EQ(u64, 0x0102030405060708ull);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(yes); // any non-zero byte
    EXPECT_FALSE(no);
    EXPECT_EQ(stamp.m_status, COleDateTime::null);
    EXPECT_EQ(stamp.m_dt, 2.0);
    EXPECT_EQ(unit, u'A');
}

TEST(Archive, DatesKeepEveryBitIncludingNanPayloads)
{
    // A signaling NaN, a negative quiet NaN with a payload, and negative zero. Ordinary comparison
    // can't check these, since a NaN differs from itself and -0.0 equals 0.0, so the test compares
    // bit patterns.
    const std::uint64_t payloads[] = {0x7FF4000000000123ull, 0xFFF8000000000001ull, 0x8000000000000000ull};
    for (const std::uint64_t bits : payloads)
    {
        COleDateTime stamp;
        stamp.m_dt = std::bit_cast<double>(bits);
        stamp.m_status = static_cast<COleDateTime::DateTimeStatus>(7); // a damaged status survives too
        const Bytes bytes = Store([&](CArchive& ar) { ar << stamp; });
        ASSERT_EQ(bytes.size(), 12u);
        std::uint64_t written = 0;
        // The four status bytes come first, so the double starts at offset 4.
        std::memcpy(&written, bytes.data() + 4, 8);
        EXPECT_EQ(written, bits);

        CMemFile file(bytes);
        CArchive ar(file, CArchive::load);
        COleDateTime back;
        ar >> back;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.m_dt), bits);
        EXPECT_EQ(static_cast<int>(back.m_status), 7);
    }
}

TEST(Archive, BlocksAndValuesCrossBufferBoundaries)
{
    Bytes block(1000);
    // Stepping by 7 makes neighbouring bytes differ, so a piece that is lost or shifted at a
    // buffer end shows up in the comparison.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes bytes = Store(
        [&](CArchive& ar)
        {
            // Each round stores 4 + 8 = 12 bytes, which does not divide the buffer size of 64.
            // Round 10 starts at byte 120, so its double takes bytes 124 to 131 and crosses the
            // multiple of 64 at 128.
            for (int i = 0; i < 100; ++i)
                ar << std::int32_t(i) << 0.5 * i;
            // The first block is smaller than the buffer and the second, with 1000 bytes, much
            // larger. The short value after them shows that the order is kept.
            ar.Write(block.data(), 10);
            ar.Write(block.data(), static_cast<UINT>(block.size()));
            ar << std::int16_t(-3);
        },
        64);
    ASSERT_EQ(bytes.size(), 100u * 12 + 10 + block.size() + 2);

    CMemFile file(bytes);
    CArchive ar(file, CArchive::load, 64);
    for (int i = 0; i < 100; ++i)
    {
        std::int32_t n = 0;
        double d = 0;
        ar >> n >> d;
        ASSERT_EQ(n, i);
        ASSERT_EQ(d, 0.5 * i);
    }
    Bytes small(10);
    Bytes large(block.size());
    EXPECT_EQ(ar.Read(small.data(), 10), 10u);
    EXPECT_EQ(ar.Read(large.data(), static_cast<UINT>(large.size())), large.size());
    EXPECT_EQ(large, block);
    std::int16_t last = 0;
    ar >> last;
    EXPECT_EQ(last, -3);
}

TEST(Archive, EndOfDataThrowsAndReadReportsTheCount)
{
    const Bytes three = {1, 2, 3};
    {
        CMemFile file(three);
        CArchive ar(file, CArchive::load);
        std::int32_t v = 0;
        try
        {
            // Four bytes are needed and three are there: a typed read throws and does not deliver
            // a partial value.
            ar >> v;
            FAIL() << "no exception";
        }
        catch (const CException& e)
        {
            // Caught as the base class on purpose: the cast then proves that the object thrown is
            // still a CArchiveException and was not sliced to CException.
            const auto* archive = dynamic_cast<const CArchiveException*>(&e);
            ASSERT_NE(archive, nullptr);
            EXPECT_EQ(archive->m_cause, CArchiveException::endOfFile);
        }
    }
    CMemFile file(three);
    CArchive ar(file, CArchive::load);
    std::uint8_t buffer[8] = {};
    // A block read does not throw at the end: it returns the three bytes available, and then 0.
    EXPECT_EQ(ar.Read(buffer, 8), 3u);
    EXPECT_EQ(ar.Read(buffer, 8), 0u);
}

TEST(Archive, WrongDirectionThrows)
{
    CMemFile file;
    CArchive storing(file, CArchive::store);
    std::int32_t v = 0;
    std::uint8_t byte = 0;
    // Runs the call and returns the cause of its archive exception, or -1 if nothing was thrown.
    const auto causeOf = [](const std::function<void()>& f)
    {
        try
        {
            f();
        }
        catch (const CArchiveException& e)
        {
            return e.m_cause;
        }
        return -1;
    };
    EXPECT_EQ(causeOf([&] { storing >> v; }), CArchiveException::writeOnly);
    EXPECT_EQ(causeOf([&] { (void)storing.Read(&byte, 1); }), CArchiveException::writeOnly);

    CMemFile input(Bytes{1, 2, 3, 4});
    CArchive loading(input, CArchive::load);
    EXPECT_TRUE(loading.IsLoading());
    EXPECT_EQ(causeOf([&] { loading << v; }), CArchiveException::readOnly);
    EXPECT_EQ(causeOf([&] { loading.Write(&byte, 1); }), CArchiveException::readOnly);
    EXPECT_EQ(causeOf([&] { loading >> v; }), -1); // the archive is still usable
    // All four bytes are still there to be read, so the refused writes neither moved the position
    // nor changed the data.
    EXPECT_EQ(v, 0x04030201);
}

TEST(Archive, DestructorFlushesWhatCloseWouldHave)
{
    CMemFile file;
    {
        CArchive ar(file, CArchive::store);
        ar << std::int32_t(5);
        EXPECT_EQ(ar.GetFile(), &file);
    }
    // Close was not called; the inner scope ends the archive first, because its bytes are certain
    // to be in the file only after that.
    EXPECT_EQ(file.GetData(), (Bytes{5, 0, 0, 0}));
}

} // namespace
