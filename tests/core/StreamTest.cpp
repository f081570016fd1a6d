/*
 * Checks two byte streams: one in memory, where reading normally removes bytes from the front, and
 * one on a file, where reading moves a position. Both return the number of bytes handled, which
 * may be less than asked for. The file tests work in a temporary folder made before each test and
 * removed after it.
 */
#include "core/stdex/stream/MemStream.h"
#include "core/stdex/stream/MfcFileStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

using stdex::stream::memstream;
using stdex::stream::mfcfilestream;

TEST(MemStream, NewStreamHoldsNothing)
{
    memstream stream;
    char byte = 0;
    EXPECT_FALSE(stream.HasMore());
    EXPECT_EQ(stream.Read(&byte, 1), memstream::ErrorEmpty);
    // An empty stream already reports its starting capacity, so capacity says nothing about
    // content.
    EXPECT_EQ(stream.GetCapacity(), 25600);
    EXPECT_EQ(stream.Read(nullptr, 1), memstream::ErrorNullBuffer);
    EXPECT_EQ(stream.Write(nullptr, 1), memstream::ErrorNullBuffer);
}

TEST(MemStream, GrowsInStepsAndReadingConsumesTheFront)
{
    std::vector<uint8_t> data(30000);
    std::iota(data.begin(), data.end(), uint8_t{0});
    memstream stream;
    ASSERT_EQ(stream.Write(data.data(), 30000), 30000);
    // 30000 bytes exceed the starting 25600, and the capacity grows to 30720, not to the exact
    // length. The next check needs a zero byte right after the data, so there must be room for one
    // byte more than was written.
    EXPECT_EQ(stream.GetCapacity(), 30720);
    EXPECT_EQ(stream.GetData()[30000], 0);

    uint8_t front[10] = {};
    ASSERT_EQ(stream.Read(front, 10), 10);
    EXPECT_TRUE(std::equal(front, front + 10, data.begin()));
    EXPECT_EQ(stream.GetSize(), 29990);
    EXPECT_EQ(stream.GetData()[0], data[10]);

    std::vector<uint8_t> rest(40000);
    // Asking for more than is left gives the remainder, 30000 - 10 = 29990, and is not an error.
    EXPECT_EQ(stream.Read(rest.data(), 40000), 29990);
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 29990, data.begin() + 10));
    EXPECT_FALSE(stream.HasMore());
}

TEST(MemStream, KeepFlagReadsWithoutConsuming)
{
    memstream stream;
    stream.SetKeep(true);
    ASSERT_EQ(stream.Write("abc", 3), 3);
    char out[3] = {};
    // With the keep flag each read starts at the front again, so the second call returns "abc" and
    // not just "c".
    EXPECT_EQ(stream.Read(out, 2), 2);
    EXPECT_EQ(stream.Read(out, 3), 3);
    EXPECT_EQ(std::string(out, 3), "abc");
    // Free drops the content even while the keep flag is set, and the stream can be written again
    // afterwards.
    EXPECT_TRUE(stream.Free());
    EXPECT_FALSE(stream.HasMore());
    EXPECT_EQ(stream.Write("xy", 2), 2);
    EXPECT_EQ(stream.GetSize(), 2);
}

class FileStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ondalis-stream-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    CString Path(const char* name) const { return CString::FromUtf8(m_folder + "/" + name); }
    std::string Native(const char* name) const { return m_folder + "/" + name; }

    std::string m_folder;
};

TEST_F(FileStream, SecondOpenIsRefused)
{
    mfcfilestream failed;
    EXPECT_FALSE(failed.Open(Path("missing"), 0x14));
    // The object refuses a second Open even after a failed first one. The same path and flags
    // succeed just below on a fresh object, so the refusal comes from the object, not the file.
    EXPECT_FALSE(failed.Open(Path("created"), 0x21));

    mfcfilestream opened;
    ASSERT_TRUE(opened.Open(Path("created"), 0x21));
    EXPECT_FALSE(opened.Open(Path("created"), 0x21));
}

TEST_F(FileStream, RetryCreatesAMissingFileOnly)
{
    mfcfilestream created;
    ASSERT_TRUE(created.Open(Path("new"), 0x18));
    EXPECT_TRUE(std::filesystem::exists(Native("new")));

    std::ofstream(Native("old")) << "content";
    mfcfilestream reader;
    // The flags that created a missing file above open an existing one with its content intact,
    // and for reading only: the write at the end returns -1.
    ASSERT_TRUE(reader.Open(Path("old"), 0x18));
    // Zero-filled, so the 7 bytes read are followed by a terminator for std::string.
    char text[16] = {};
    EXPECT_EQ(reader.Read(text, 16), 7);
    EXPECT_EQ(std::string(text), "content");
    EXPECT_EQ(reader.Write("x", 1), -1);
}

TEST_F(FileStream, WritesReadsAndMeasures)
{
    {
        mfcfilestream writer;
        ASSERT_TRUE(writer.Open(Path("data"), 0x21));
        EXPECT_EQ(writer.Write("0123456789", 10), 10);
        EXPECT_TRUE(writer.Close());
        EXPECT_FALSE(writer.Close());
        EXPECT_EQ(writer.Write("x", 1), -1);
    }
    mfcfilestream reader;
    ASSERT_TRUE(reader.Open(Path("data"), 0x14));
    EXPECT_TRUE(reader.HasMore());
    char first[4] = {};
    ASSERT_EQ(reader.Read(first, 4), 4);
    // Measuring must not move the position: after four bytes have been read, the next one is still
    // '4'.
    EXPECT_EQ(reader.GetLength(), 10);
    char next = 0;
    ASSERT_EQ(reader.Read(&next, 1), 1);
    EXPECT_EQ(next, '4');
    EXPECT_TRUE(reader.SeekToEnd());
    // Reading at the end returns 0, while reading a stream that is not open returns -1.
    EXPECT_EQ(reader.Read(&next, 1), 0);
    EXPECT_TRUE(reader.Seek(2, CFile::begin));
    ASSERT_EQ(reader.Read(&next, 1), 1);
    EXPECT_EQ(next, '2');

    mfcfilestream closed;
    EXPECT_FALSE(closed.SeekToBegin());
    EXPECT_EQ(closed.Read(&next, 1), -1);
}
