#pragma once

#include "platform/base/String.h"

namespace platform
{

// Folders come without a trailing "/". Empty when unknown.
CString GetProgramPath();   // the running executable
CString GetProgramFolder(); // its folder
CString GetCurrentFolder();
CString GetHomeFolder();

enum class KnownFolder
{
    AppData,      // roaming: $XDG_CONFIG_HOME, else ~/.config
    LocalAppData, // $XDG_DATA_HOME, else ~/.local/share
    Profile,      // $HOME
    Desktop,
    Documents,
    Pictures,
    Music,
    Videos,
    Fonts,     // ~/.local/share/fonts
    Startup,   // ~/.config/autostart
    StartMenu, // ~/.local/share/applications
    ProgramFiles,
    System,
    Windows,
    DesktopCommon,
    StartMenuCommon
};

CString GetKnownFolder(KnownFolder folder);

// Folder templates use "\" as the separator: here it is "/".
CString ToNativeSeparators(const CString& path);

// -1 not found, -2 any other error, 0 a folder, 1 anything else.
constexpr int kPathNotFound = -1;
constexpr int kPathError = -2;
constexpr int kPathFolder = 0;
constexpr int kPathFile = 1;
int GetFileAttributes(const CString& path);

bool FileExists(const CString& path);
[[nodiscard]] bool DeleteFile(const CString& path);
// Copies through a temporary file beside the target, so a failed copy leaves the target as it was.
[[nodiscard]] bool CopyFile(const CString& from, const CString& to, bool failIfExists);
// Linux has no hidden attribute.
bool SetHidden(const CString& path, bool hidden = true);
// One level, mode 0777 under the umask; false when it exists already.
[[nodiscard]] bool CreateDirectory(const CString& path);

} // namespace platform
