/*
 * Finds the user's standard folders on Linux and wraps a few path and file operations. Folder
 * lookups prefer environment variables that hold an absolute path; the home folder falls back to
 * the password database, and the others to fixed subfolders of home. The helpers work on native
 * byte strings, which are converted to CString on the way out. File system errors come back as an
 * empty path, false or a kPath value.
 */
#include "platform/base/Folders.h"

#include "platform/base/SafeFileWriter.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform
{

namespace
{

CString FromNative(const std::string& s)
{
    return CString::FromUtf8(s);
}

// An XDG variable counts only when it holds an absolute path.
std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::string();
    return value;
}

std::string Home()
{
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    // Holds the strings that pw points to, so it must outlive them; pw_dir is copied into the
    // returned string before the buffer goes away.
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return std::string();
}

std::string StripTrailingSlashes(std::string path)
{
    // Stops at one character so that the root "/" survives.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ConfigHome()
{
    const std::string xdg = AbsoluteEnv("XDG_CONFIG_HOME");
    if (!xdg.empty())
        return StripTrailingSlashes(xdg);
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/.config";
}

std::string DataHome()
{
    const std::string xdg = AbsoluteEnv("XDG_DATA_HOME");
    if (!xdg.empty())
        return StripTrailingSlashes(xdg);
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/.local/share";
}

// A user folder from user-dirs.dirs (XDG_DESKTOP_DIR="$HOME/Desktop"), else $HOME/<fallback>.
std::string UserDir(const char* key, const char* fallback)
{
    const std::string home = Home();
    const std::string config = ConfigHome();
    if (!config.empty())
    {
        std::ifstream file(config + "/user-dirs.dirs");
        std::string line;
        // Includes the equals sign and opening quote and must start the line, so indented and
        // commented-out entries do not match.
        const std::string prefix = std::string(key) + "=\"";
        while (std::getline(file, line))
        {
            if (line.rfind(prefix, 0) != 0)
                continue;
            const std::size_t close = line.find('"', prefix.size());
            if (close == std::string::npos)
                break;
            std::string value = line.substr(prefix.size(), close - prefix.size());
            // Only a leading $HOME is expanded. With home /home/u, the value $HOME/Desk/ becomes
            // /home/u/Desk/ and is returned as /home/u/Desk.
            if (value.rfind("$HOME", 0) == 0)
                value = home + value.substr(5);
            if (!value.empty() && value[0] == '/')
                return StripTrailingSlashes(value);
            // The first matching entry decides: if its value is empty or relative, later lines are
            // not tried and the fallback applies.
            break;
        }
    }
    return home.empty() ? std::string() : home + "/" + fallback;
}

} // namespace

CString GetProgramPath()
{
    std::vector<char> buffer(4096);
    for (;;)
    {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return CString();
        // readlink adds no terminator and cuts a long path silently, so a result that fills the
        // buffer may be incomplete. The buffer then doubles from 4096 up to 1 MiB before giving
        // up.
        if (static_cast<std::size_t>(n) < buffer.size())
            return FromNative(std::string(buffer.data(), static_cast<std::size_t>(n)));
        if (buffer.size() >= (1u << 20))
            return CString();
        buffer.resize(buffer.size() * 2);
    }
}

CString GetProgramFolder()
{
    const CString path = GetProgramPath();
    const int slash = path.ReverseFind(u'/');
    if (slash < 0)
        return CString();
    // For /usr/bin/app the last slash is at 8, giving /usr/bin. A program directly under the root
    // has it at 0, where Left would give an empty path.
    return slash == 0 ? CString(u"/") : path.Left(slash);
}

CString GetCurrentFolder()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        // ERANGE means that the buffer was too small, the one failure worth another try; it
        // doubles up to the same 1 MiB limit.
        if (errno != ERANGE || buffer.size() >= (1u << 20))
            return CString();
        buffer.resize(buffer.size() * 2);
    }
    return FromNative(buffer.data());
}

CString GetHomeFolder()
{
    return FromNative(StripTrailingSlashes(Home()));
}

CString GetKnownFolder(KnownFolder folder)
{
    const std::string home = StripTrailingSlashes(Home());
    switch (folder)
    {
    case KnownFolder::AppData:
        return FromNative(ConfigHome());
    case KnownFolder::LocalAppData:
        return FromNative(DataHome());
    case KnownFolder::Profile:
        return FromNative(home);
    case KnownFolder::Desktop:
        return FromNative(UserDir("XDG_DESKTOP_DIR", "Desktop"));
    case KnownFolder::Documents:
        return FromNative(UserDir("XDG_DOCUMENTS_DIR", "Documents"));
    case KnownFolder::Pictures:
        return FromNative(UserDir("XDG_PICTURES_DIR", "Pictures"));
    case KnownFolder::Music:
        return FromNative(UserDir("XDG_MUSIC_DIR", "Music"));
    case KnownFolder::Videos:
        return FromNative(UserDir("XDG_VIDEOS_DIR", "Videos"));
    case KnownFolder::Fonts:
        // Without the check, an unknown data folder would turn into /fonts at the root; the two
        // cases below guard against the same.
        return DataHome().empty() ? CString() : FromNative(DataHome() + "/fonts");
    case KnownFolder::Startup:
        return ConfigHome().empty() ? CString() : FromNative(ConfigHome() + "/autostart");
    case KnownFolder::StartMenu:
        return DataHome().empty() ? CString() : FromNative(DataHome() + "/applications");
    // These have no counterpart here, so callers must be ready for an empty path.
    case KnownFolder::ProgramFiles:
    case KnownFolder::System:
    case KnownFolder::Windows:
    case KnownFolder::DesktopCommon:
    case KnownFolder::StartMenuCommon:
        return CString();
    }
    return CString();
}

CString ToNativeSeparators(const CString& path)
{
    CString result = path;
    // Replaces each backslash, even one that is a legitimate part of a Linux file name.
    result.Replace(u'\\', u'/');
    return result;
}

int GetFileAttributes(const CString& path)
{
    if (path.IsEmpty())
        return kPathNotFound;
    struct stat st
    {
    };
    const std::string native = path.ToUtf8();
    // stat follows symbolic links, so a dangling link counts as not found. Other failures, such as
    // a folder that may not be searched, give kPathError, as existence is then unknown.
    if (::stat(native.c_str(), &st) != 0)
        return (errno == ENOENT || errno == ENOTDIR) ? kPathNotFound : kPathError;
    return S_ISDIR(st.st_mode) ? kPathFolder : kPathFile;
}

bool FileExists(const CString& path)
{
    const int kind = GetFileAttributes(path);
    // True for folders as well; kPathError counts as not existing, so false does not prove that
    // the name is free.
    return kind == kPathFolder || kind == kPathFile;
}

bool DeleteFile(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const std::string native = path.ToUtf8();
    // Removes a symbolic link itself rather than its target, and fails on a folder.
    return ::unlink(native.c_str()) == 0;
}

// Copies in blocks of 64 KiB, and commits only after the last block has been read and written;
// each earlier failure returns without a commit.
bool CopyFile(const CString& from, const CString& to, bool failIfExists)
{
    if (from.IsEmpty() || to.IsEmpty())
        return false;
    CFile source;
    if (!source.Open(from, CFile::modeRead | CFile::typeBinary))
        return false;
    CSafeFileWriter writer;
    if (!writer.Open(to))
        return false;
    std::vector<std::uint8_t> buffer(1 << 16);
    try
    {
        for (;;)
        {
            const UINT n = source.Read(buffer.data(), static_cast<UINT>(buffer.size()));
            if (n == 0)
                break;
            if (!writer.Write(buffer.data(), n))
                return false;
        }
    }
    catch (const CFileException&)
    {
        // CFile::Read reports errors by throwing, which becomes the plain false that callers
        // expect.
        return false;
    }
    // failIfExists is not tested up front; it only selects which commit finishes the copy.
    return failIfExists ? writer.CommitNew() : writer.Commit();
}

bool SetHidden(const CString&, bool)
{
    // Does nothing and reports success, so callers need no special case.
    return true;
}

bool CreateDirectory(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const std::string native = path.ToUtf8();
    // Creates one level only: the parent must exist, and a folder that is already there gives
    // false. The process umask narrows the 0777.
    return ::mkdir(native.c_str(), 0777) == 0;
}

} // namespace platform
