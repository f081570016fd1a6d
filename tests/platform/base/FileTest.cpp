/*
 * Tests CFile against real files in a temporary folder and CMemFile in memory. The first group
 * covers opening and the cause reported when it fails, then come a round trip through CArchive,
 * positioning, and a write to a full device. Failures show up in two ways: Open returns false and
 * fills in an exception object, while the constructor, Seek and Write throw.
 */
#include "platform/base/File.h"
#include "TempFolder.h"
#include "platform/base/Archive.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

CString Path(const std::string& s)
{
    return CString::FromUtf8(s);
}

TEST(File, OpenFailuresGiveACause)
{
    CTempFolder dir;
    CTempFolder::Write(dir / "plain", "x");
    struct Case
    {
        std::string path;
        UINT flags;
        int cause;
    };
    // A missing parent folder counts as fileNotFound even with modeCreate, since only the file
    // itself is created. A path that runs through a plain file is badPath.
    const Case cases[] = {
        {dir / "missing", CFile::modeRead, CFileException::fileNotFound},
        {dir / "no/such/folder", CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
        {dir / "plain/below", CFile::modeRead, CFileException::badPath},
        {dir.Path().string(), CFile::modeRead, CFileException::accessDenied}, // a folder
    };
    for (const Case& c : cases)
    {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(Path(c.path), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_THROW(CFile(Path(dir / "missing"), CFile::modeRead), CFileException);
}

TEST(File, ArchiveRoundTripThroughADiskFile)
{
    CTempFolder dir;
    const CString path = Path(dir / "data.bin");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        CArchive ar(file, CArchive::store);
        for (int i = 0; i < 5000; ++i)
            ar << std::int32_t(i) << double(i) / 3.0;
        // The archive comes first, because closing it writes the rest of its buffer to the file,
        // which must still be open.
        ar.Close();
        file.Close();
    }
    CFile file(path, CFile::modeRead);
    // Each round stored a four-byte integer and an eight-byte double.
    EXPECT_EQ(file.GetLength(), 5000u * 12);
    EXPECT_EQ(file.GetFilePath(), path);
    CArchive ar(file, CArchive::load);
    for (int i = 0; i < 5000; ++i)
    {
        std::int32_t n = 0;
        double d = 0;
        ar >> n >> d;
        ASSERT_EQ(n, i);
        // Exact equality is right here: the double is stored as its bits, not as rounded text.
        ASSERT_EQ(d, double(i) / 3.0);
    }
    std::uint8_t extra = 0;
    EXPECT_THROW(ar >> extra, CArchiveException);
}

TEST(File, SeekLengthPositionAndNoTruncate)
{
    CTempFolder dir;
    const CString path = Path(dir / "f");
    CTempFolder::Write(dir / "f", "abcdef");
    // modeCreate alone would empty the existing file; modeNoTruncate keeps its six bytes.
    CFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
    char two[2] = {};
    EXPECT_EQ(file.Read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "cd");
    EXPECT_EQ(file.GetPosition(), 4u);
    EXPECT_EQ(file.SeekToEnd(), 6u);
    // Reads and writes share one position, which SeekToEnd has just moved to 6, so the text is
    // appended.
    file.Write("gh", 2);
    file.SeekToBegin();
    char all[16] = {};
    EXPECT_EQ(file.Read(all, sizeof(all)), 8u);
    EXPECT_EQ(std::string(all, 8), "abcdefgh");
    EXPECT_THROW(file.Seek(-100, CFile::begin), CFileException);
}

TEST(File, AFullDiskThrowsFromWrite)
{
    // On Linux, /dev/full can be opened normally, but each write to it fails for lack of space.
    CFile file;
    if (!file.Open(u"/dev/full", CFile::modeWrite))
        GTEST_SKIP() << "/dev/full is not available";
    const std::vector<char> bytes(100, 'x');
    try
    {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        FAIL() << "no exception";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        char16_t text[8] = {};
        EXPECT_TRUE(e.GetErrorMessage(text, 8));
        EXPECT_EQ(CString(text), e.GetErrorMessage().Left(7)); // cut to the buffer, NUL-terminated
    }
}

TEST(MemFile, SeeksReadsAndGrows)
{
    CMemFile file;
    file.Write("abc", 3);
    // Seeking past the end is allowed and does not change the length yet. The write then fills
    // bytes 3 and 4 with zeros and puts the z at 5, for a length of 6.
    EXPECT_EQ(file.Seek(5, CFile::begin), 5u);
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_EQ(file.GetData()[3], 0);
    file.SeekToBegin();
    char buffer[10] = {};
    EXPECT_EQ(file.Read(buffer, 10), 6u);
    EXPECT_EQ(file.Read(buffer, 10), 0u);
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
    // Detach hands over the bytes and leaves the file empty.
    EXPECT_EQ(file.Detach().size(), 6u);
    EXPECT_EQ(file.GetLength(), 0u);
}

} // namespace
