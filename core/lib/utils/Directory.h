#pragma once

#include "platform/base/String.h"

namespace lib::utils
{

// Finds the user's and the system's folders by keyword or identifier, and expands the folder
// template of the application's data. Every folder returned ends with a separator, or is
// empty when it cannot be found.
class CDirectory
{
public:
    // The application's data folder, as a template: "\" is the path separator.
    static constexpr const char16_t* kApplicationDataTemplate = u"<appdata>quorvik\\ondalis\\";

    virtual ~CDirectory() = default;

    [[nodiscard]] CString GetApplicationDataFolder() const;
    // Expands "<keyword>" parts; other characters are copied.
    [[nodiscard]] CString ExpandTemplate(const CString& folderTemplate) const;
    // The folder of the first keyword that begins with the given text.
    [[nodiscard]] CString GetFolderByKeyword(const CString& keyword) const;
    [[nodiscard]] CString GetFolderById(int id) const;

    [[nodiscard]] CString GetProgramFolder() const { return GetFolderById(0); }
    [[nodiscard]] CString GetAppDataFolder() const { return GetFolderById(1); }
    [[nodiscard]] CString GetDesktopFolder() const { return GetFolderById(2); }
    [[nodiscard]] CString GetHomeFolder() const { return GetFolderById(4); }
    [[nodiscard]] CString GetFontsFolder() const { return GetFolderById(5); }
    [[nodiscard]] CString GetLocalAppDataFolder() const { return GetFolderById(6); }
    [[nodiscard]] CString GetDocumentsFolder() const { return GetFolderById(7); }
    [[nodiscard]] CString GetMusicFolder() const { return GetFolderById(8); }
    [[nodiscard]] CString GetPicturesFolder() const { return GetFolderById(9); }
    [[nodiscard]] CString GetVideosFolder() const { return GetFolderById(10); }
    [[nodiscard]] CString GetProgramFilesFolder() const { return GetFolderById(12); }
    [[nodiscard]] CString GetStartupFolder() const { return GetFolderById(13); }
    [[nodiscard]] CString GetStartMenuFolder() const { return GetFolderById(14); }
    [[nodiscard]] CString GetSystemFolder() const { return GetFolderById(16); }
    [[nodiscard]] CString GetWindowsFolder() const { return GetFolderById(17); }
    [[nodiscard]] CString GetWorkingFolder() const { return GetFolderById(18); }
};

} // namespace lib::utils
