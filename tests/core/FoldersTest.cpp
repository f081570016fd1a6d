/*
 * Checks folder lookup, template expansion, directory creation, path kinds, backups and path
 * splitting against a real file system. The fixture sends HOME and two XDG variables into a
 * temporary folder before each test body, so expected paths are built from that folder. The last
 * test handles path texts alone and needs no fixture.
 */
#include "CoreTestUtils.h"

#include "core/lib/utils/Directory.h"
#include "core/lib/utils/FileTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace
{

using coretest::CTempFolder;
using coretest::ReadText;
using coretest::WriteText;
using lib::utils::CDirectory;
using lib::utils::CFileTools;

// Points HOME and the XDG folders at a temporary folder for the length of a test.
class CEnvironment
{
public:
    void Set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // getenv returned. An empty optional records that the variable was unset, which differs
        // from set but empty.
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~CEnvironment()
    {
        // Undone in reverse order, so a name set twice ends with the value it had before the first
        // call.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
        {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

class FoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env.Set("HOME", m_home.Path().string());
        m_env.Set("XDG_CONFIG_HOME", m_home.File("config"));
        m_env.Set("XDG_DATA_HOME", m_home.File("data"));
    }
    CString Home(const std::string& rest) const
    {
        return CString::FromUtf8(m_home.Path().string() + "/" + rest);
    }

    // Declared before m_env, so it is destroyed after it: the variables are restored first, then
    // the folder they pointed to is removed.
    CTempFolder m_home;
    CEnvironment m_env;
};

TEST_F(FoldersTest, KeywordsFindTheFirstRowTheyBegin)
{
    const CDirectory directory;
    const CString program = directory.GetProgramFolder();
    ASSERT_FALSE(program.IsEmpty());
    EXPECT_EQ(program[program.GetLength() - 1], u'/');
    EXPECT_EQ(directory.GetFolderByKeyword(u"app"), program);
    EXPECT_EQ(directory.GetFolderByKeyword(u"program"), program);
    // Matching is by prefix and table order decides, so a shortened keyword gets the first row
    // that begins with it.
    EXPECT_EQ(directory.GetFolderByKeyword(u"prog"), program); // row 12 before "program files"
    EXPECT_EQ(directory.GetFolderByKeyword(u"appdata"), Home("config/"));
    EXPECT_EQ(directory.GetFolderByKeyword(u"local"), Home("data/"));
    EXPECT_EQ(directory.GetFolderByKeyword(u"home"), Home(""));
    // A keyword or id without a folder yields an empty string, the same answer as for an unknown
    // one.
    EXPECT_EQ(directory.GetFolderByKeyword(u"desktop_common"), u"");
    EXPECT_EQ(directory.GetFolderByKeyword(u"unknown"), u"");
    EXPECT_EQ(directory.GetFolderById(3), u"");
    EXPECT_EQ(directory.GetFolderById(15), u"");
    EXPECT_EQ(directory.GetFolderById(99), u"");
    EXPECT_EQ(directory.GetLocalAppDataFolder(), Home("data/"));
    const CString working = directory.GetWorkingFolder();
    EXPECT_EQ(working, CString::FromUtf8(std::filesystem::current_path().string() + "/"));
}

TEST_F(FoldersTest, TemplatesExpandWithOneTrailingSeparator)
{
    const CDirectory directory;
    EXPECT_EQ(directory.GetApplicationDataFolder(), Home("config/quorvik/ondalis/"));
    EXPECT_EQ(directory.ExpandTemplate(u"<appdata>"), Home("config/"));
    // Backslashes in the template become slashes, and the missing final separator is added; the
    // next case already ends in one and gets no second.
    EXPECT_EQ(directory.ExpandTemplate(u"<home>a\\b"), Home("a/b/"));
    EXPECT_EQ(directory.ExpandTemplate(u"<nothing>x\\"), u"x/"); // a keyword without folder disappears
    EXPECT_EQ(directory.ExpandTemplate(u""), u"");
}

TEST_F(FoldersTest, CreateDirectoriesMakesTheMissingLevelsOnly)
{
    const CFileTools tools;
    const CString base = Home("");
    // A folder that already exists counts as success.
    EXPECT_TRUE(tools.CreateDirectories(base));

    EXPECT_TRUE(tools.CreateDirectories(Home("one/two/three")));
    EXPECT_EQ(tools.GetPathKind(Home("one/two/three")), 0);

    // The application-data folder always ends in a separator.
    EXPECT_TRUE(tools.CreateDirectories(Home("config/quorvik/ondalis/")));
    EXPECT_EQ(tools.GetPathKind(Home("config/quorvik/ondalis")), 0);

    // A plain file blocks creation both as the last level and as a parent, and a relative path is
    // refused.
    WriteText(m_home.File("file"), "x");
    EXPECT_FALSE(tools.CreateDirectories(Home("file")));
    EXPECT_FALSE(tools.CreateDirectories(Home("file/below")));
    EXPECT_FALSE(tools.CreateDirectories(u"relative"));
}

TEST_F(FoldersTest, PathKindsAndExistingFolders)
{
    const CFileTools tools;
    WriteText(m_home.File("file"), "x");
    EXPECT_EQ(tools.GetPathKind(Home("missing")), -1);
    // Looking below a plain file counts as missing (-1), not as an error; -2 is kept for other
    // failures, such as the 300-character name further down.
    EXPECT_EQ(tools.GetPathKind(Home("file/below")), -1);
    EXPECT_EQ(tools.GetPathKind(Home("")), 0);
    EXPECT_EQ(tools.GetPathKind(Home("file")), 1);
    EXPECT_EQ(tools.GetPathKind(Home(std::string(300, 'n'))), -2); // a name too long

    // The search starts at the parent and climbs until a folder exists: a/b/c tries a/b, then a,
    // then reaches the home folder. The result keeps its trailing separator.
    EXPECT_EQ(tools.GetExistingFolder(Home("a/b/c")), Home(""));
    EXPECT_EQ(tools.GetExistingFolder(Home("file")), Home("")); // the path itself is never tested
    EXPECT_EQ(tools.GetExistingFolder(Home("x//")), Home(""));
    // Neither the root nor a bare name has a parent to try, so both give an empty string.
    EXPECT_EQ(tools.GetExistingFolder(u"/"), u"");
    EXPECT_EQ(tools.GetExistingFolder(u"none"), u"");
}

TEST_F(FoldersTest, BackupReplacesTheOldOneOnlyWithACompleteCopy)
{
    const CFileTools tools;
    const std::string file = m_home.File("language.xml");
    WriteText(file, "first");
    ASSERT_TRUE(tools.CreateBackup(CString::FromUtf8(file)));
    EXPECT_EQ(ReadText(file + ".bak"), "first");

    WriteText(file, "second");
    ASSERT_TRUE(tools.CreateBackup(CString::FromUtf8(file)));
    EXPECT_EQ(ReadText(file + ".bak"), "second");

    std::filesystem::remove(file);
    EXPECT_FALSE(tools.CreateBackup(CString::FromUtf8(file)));
    EXPECT_EQ(ReadText(file + ".bak"), "second"); // a failed copy keeps the last good backup
}

TEST(FileTools, ExtensionsAndFolderParts)
{
    // The extension comes back in lower case, and only the part after the last dot counts. A path
    // without a slash is returned whole as its own folder part. For "/file." the folder is empty
    // without the separator and "/" with it.
    const CFileTools tools;
    struct
    {
        const char16_t* path;
        const char16_t* extension;
        const char16_t* folder;
        const char16_t* folderWithSeparator;
    } const cases[] = {
        {u"/a/b/file.EXML", u"exml", u"/a/b", u"/a/b/"},
        {u"/a/b/file", u"", u"/a/b", u"/a/b/"},
        {u"/a.b/file", u"", u"/a.b", u"/a.b/"}, // a dot in a folder is no extension
        {u"name.tar.GZ", u"gz", u"name.tar.GZ", u"name.tar.GZ"},
        {u"/file.", u"", u"", u"/"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(tools.GetFileExtension(c.path), c.extension) << CString(c.path).ToUtf8();
        EXPECT_EQ(tools.GetFolderPart(c.path, false), c.folder) << CString(c.path).ToUtf8();
        EXPECT_EQ(tools.GetFolderPart(c.path, true), c.folderWithSeparator) << CString(c.path).ToUtf8();
    }
}

} // namespace
