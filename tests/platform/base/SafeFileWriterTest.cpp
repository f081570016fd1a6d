/*
 * Checks a file writer that collects new content beside the target and puts it in place only on
 * Commit. The fixture supplies an existing project file with known content and mode, so each test
 * can tell whether the old file survived. Write failures are forced with byte limits, and the
 * folder listing shows whether a temporary file was left over. CopyFile is tested here as well.
 */
#include "platform/base/SafeFileWriter.h"
#include "TempFolder.h"
#include "platform/base/Archive.h"
#include "platform/base/Folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

namespace
{

using platform::CSafeFileWriter;

CString Path(const std::string& s)
{
    return CString::FromUtf8(s);
}

class SafeFileWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_target = m_dir / "project.lmp";
        CTempFolder::Write(m_target, "old content");
        ::chmod(m_target.c_str(), 0640);
    }

    // Writes 1000 bytes through an archive; false when the archive threw.
    static bool WriteThroughArchive(CSafeFileWriter& writer)
    {
        try
        {
            // The archive writes into the writer's file, so the writer must outlive it.
            CArchive ar(writer.GetFile(), CArchive::store);
            // 250 integers of 4 bytes make the 1000 bytes that the commit test expects.
            for (int i = 0; i < 250; ++i)
                ar << std::int32_t(i);
            // Buffered bytes may reach the writer only here, so Close belongs inside the try.
            ar.Close();
            return true;
        }
        catch (const CFileException& e)
        {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            return false;
        }
    }

    CTempFolder m_dir;
    std::string m_target;
};

TEST_F(SafeFileWriter, ReplacesTheTargetOnCommit)
{
    CSafeFileWriter writer;
    ASSERT_TRUE(writer.Open(Path(m_target)));
    EXPECT_TRUE(WriteThroughArchive(writer));
    EXPECT_EQ(CTempFolder::Read(m_target), "old content"); // untouched until the commit
    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(CTempFolder::Read(m_target).size(), 1000u);
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"project.lmp"});
    struct stat st
    {
    };
    ASSERT_EQ(::stat(m_target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the replaced file's mode is kept
}

TEST_F(SafeFileWriter, AFailedWriteLeavesTheOldFileWhole)
{
    CSafeFileWriter writer;
    ASSERT_TRUE(writer.Open(Path(m_target)));
    // Far below the 1000 bytes to be written, so the archive runs into a full disk and throws.
    writer.SetWriteLimit(100);
    EXPECT_FALSE(WriteThroughArchive(writer));
    EXPECT_FALSE(writer.Write("more", 4)); // once failed, always failed
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(CTempFolder::Read(m_target), "old content");
    // The temporary file has to be gone as well, not only the target unchanged.
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"project.lmp"});
}

TEST_F(SafeFileWriter, NoCommitLeavesNothingBehind)
{
    {
        CSafeFileWriter writer;
        ASSERT_TRUE(writer.Open(Path(m_target)));
        EXPECT_TRUE(writer.Write("partial", 7));
        // The target and the writer's temporary file, which sits in the same folder. Leaving the
        // block destroys the writer, and that must remove the file.
        EXPECT_EQ(m_dir.Names().size(), 2u);
    }
    EXPECT_EQ(CTempFolder::Read(m_target), "old content");
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"project.lmp"});
}

TEST_F(SafeFileWriter, TheTestLimitReachesWritersMadeElsewhere)
{
    // Unlike SetWriteLimit, this object needs no access to the writer: any made while it is alive
    // here picks up the limit. Exactly 10 bytes still pass and the next one fails.
    const CSafeFileWriter::CTestWriteLimit limit(10);
    CSafeFileWriter writer;
    ASSERT_TRUE(writer.Open(Path(m_dir / "new.dat")));
    EXPECT_TRUE(writer.Write("0123456789", 10));
    EXPECT_FALSE(writer.Write("x", 1));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"project.lmp"});
}

TEST_F(SafeFileWriter, RefusesTargetsThatCannotBeWritten)
{
    // One writer serves the whole test, so a failed Open or Commit must leave it fit to be opened
    // again. Commit with nothing open returns false.
    CSafeFileWriter writer;
    EXPECT_FALSE(writer.Open(Path(m_dir / "missing/file")));
    EXPECT_FALSE(writer.Open(Path(m_target + "/below")));
    EXPECT_FALSE(writer.Open(CString()));
    EXPECT_FALSE(writer.Commit());
    // A folder in the target's place: the rename fails and the folder stays.
    const std::string folder = m_dir / "folder";
    ASSERT_TRUE(platform::CreateDirectory(Path(folder)));
    // Open succeeds because the parent folder is writable; the clash shows only at the commit.
    ASSERT_TRUE(writer.Open(Path(folder)));
    EXPECT_TRUE(writer.Write("x", 1));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(platform::GetFileAttributes(Path(folder)), platform::kPathFolder);
    // The project file and the folder, with no temporary file left.
    EXPECT_EQ(m_dir.Names().size(), 2u);
}

TEST_F(SafeFileWriter, CopyFileHonoursFailIfExists)
{
    const std::string source = m_dir / "source";
    CTempFolder::Write(source, "copied");
    EXPECT_FALSE(platform::CopyFile(Path(source), Path(m_target), true));
    EXPECT_EQ(CTempFolder::Read(m_target), "old content");
    EXPECT_TRUE(platform::CopyFile(Path(source), Path(m_target), false));
    EXPECT_EQ(CTempFolder::Read(m_target), "copied");
    EXPECT_TRUE(platform::CopyFile(Path(source), Path(m_dir / "fresh"), true));
    EXPECT_EQ(CTempFolder::Read(m_dir / "fresh"), "copied");
    EXPECT_FALSE(platform::CopyFile(Path(m_dir / "missing"), Path(m_dir / "other"), false));
    // project.lmp, source and fresh: the failed copy must not create "other".
    EXPECT_EQ(m_dir.Names().size(), 3u);
}

} // namespace
