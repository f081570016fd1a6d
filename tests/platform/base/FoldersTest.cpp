/*
 * Checks folder lookup, path queries and basic file operations of the platform layer on a POSIX
 * system. The fixture swaps HOME for a temporary folder and clears two XDG variables before each
 * test, so expected paths can be built from Home(). The tests then change the environment or write
 * files under that folder and query again, so a lookup has to see the environment as it is at the
 * time of the call.
 */
#include "platform/base/Folders.h"
#include "Printers.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace
{

using platform::KnownFolder;

CString Path(const std::string& s)
{
    return CString::FromUtf8(s);
}

// Points HOME and the XDG variables at a temporary folder and restores them afterwards.
class Folders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        {
            // getenv returns a pointer into the environment, which a later setenv or unsetenv may
            // invalidate, so the value is copied into m_saved before anything is changed. nullopt
            // records "was not set", which differs from "set to an empty string".
            const char* value = std::getenv(name);
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
        setenv("HOME", m_home.Path().c_str(), 1);
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
        {
            // A variable that was unset before must be removed again; setting it to "" would leave
            // a different environment for the tests that follow.
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    std::string Home() const { return m_home.Path().string(); }

    CTempFolder m_home;
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST_F(Folders, XdgMappingWithDefaults)
{
    EXPECT_EQ(platform::GetHomeFolder(), Path(Home()));
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::AppData), Path(Home() + "/.config"));
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::LocalAppData), Path(Home() + "/.local/share"));
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::Desktop), Path(Home() + "/Desktop"));
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::Pictures), Path(Home() + "/Pictures"));
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::Fonts), Path(Home() + "/.local/share/fonts"));
    // This folder has no counterpart here, and the lookup reports that with an empty string.
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::ProgramFiles), u"");

    // The trailing slash must be dropped: "/cfg/" is reported as "/cfg", and Startup below it has
    // a single slash before "autostart".
    setenv("XDG_CONFIG_HOME", (Home() + "/cfg/").c_str(), 1);
    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::AppData), Path(Home() + "/cfg"));
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::LocalAppData), Path(Home() + "/.local/share"));
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::Startup), Path(Home() + "/cfg/autostart"));
}

TEST_F(Folders, UserFoldersComeFromUserDirsFile)
{
    // CreateDirectory also returns false for a folder that exists, so this relies on the temporary
    // home starting without a .config.
    ASSERT_TRUE(platform::CreateDirectory(Path(Home() + "/.config")));
    CTempFolder::Write(Home() + "/.config/user-dirs.dirs",
                       "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_MUSIC_DIR=\"/srv/music\"\n");
    // Three cases follow: $HOME inside the quotes is expanded, an absolute path is taken as it
    // stands, and Documents, which the file does not mention, falls back to its default below
    // HOME.
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::Desktop), Path(Home() + "/Schreibtisch"));
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::Music), u"/srv/music");
    EXPECT_EQ(platform::GetKnownFolder(KnownFolder::Documents), Path(Home() + "/Documents"));
}

TEST_F(Folders, AttributesAndFileOperations)
{
    const std::string file = Home() + "/file.txt";
    CTempFolder::Write(file, "x");
    struct Case
    {
        std::string path;
        int kind;
    };
    // A path below a regular file counts as not found, just like a missing name. The
    // 5000-character name is longer than a file name may be, so the query fails for a reason other
    // than absence and gives kPathError.
    const Case cases[] = {
        {Home(), platform::kPathFolder},
        {file, platform::kPathFile},
        {Home() + "/missing", platform::kPathNotFound},
        {file + "/below", platform::kPathNotFound},
        {Home() + "/" + std::string(5000, 'n'), platform::kPathError},
        {"", platform::kPathNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::GetFileAttributes(Path(c.path)), c.kind) << c.path.substr(0, 80);

    EXPECT_TRUE(platform::FileExists(Path(file)));
    EXPECT_TRUE(platform::SetHidden(Path(file)));
    // The order matters: the second delete returns false only because the first one removed the
    // file.
    EXPECT_TRUE(platform::DeleteFile(Path(file)));
    EXPECT_FALSE(platform::DeleteFile(Path(file)));
    EXPECT_FALSE(platform::FileExists(Path(file)));

    EXPECT_TRUE(platform::CreateDirectory(Path(Home() + "/sub")));
    EXPECT_FALSE(platform::CreateDirectory(Path(Home() + "/sub"))); // exists
    EXPECT_FALSE(platform::CreateDirectory(Path(Home() + "/a/b"))); // one level only
}

TEST_F(Folders, ProgramAndCurrentFolders)
{
    const CString program = platform::GetProgramPath();
    // The last path component is the name of the test executable, so renaming that build target
    // means changing this string too.
    EXPECT_EQ(program.Mid(program.ReverseFind(u'/') + 1), u"platform_base_system_test");
    EXPECT_EQ(platform::GetProgramFolder(), program.Left(program.ReverseFind(u'/')));
    EXPECT_EQ(platform::GetCurrentFolder(), Path(std::filesystem::current_path().string()));
    // Only the backslashes change; the "<appdata>" prefix and the trailing separator stay.
    EXPECT_EQ(platform::ToNativeSeparators(u"<appdata>quorvik\\ondalis\\"), u"<appdata>quorvik/ondalis/");
}

} // namespace
