/*
 * Turns a keyword or an id into a folder path and expands templates that contain such keywords. A
 * keyword goes through the table to an id, the id through a switch to a platform call, and the
 * result gains its closing separator on the way back. A folder that cannot be found travels as an
 * empty string. Nothing is kept between calls, so each lookup asks the platform again.
 */
#include "core/lib/utils/Directory.h"

#include "platform/base/Folders.h"

#include <array>
#include <string_view>

namespace lib::utils
{

namespace
{

struct SKeyword
{
    // RawFolder and the named getters of the header use these numbers literally, so all three
    // places must change together.
    int id;
    std::u16string_view keyword;
};

// Searched in this order: "program" is found before "program files", "startup" before "startmenu".
constexpr std::array<SKeyword, 19> kKeywords = {{
    {0, u"app"},
    {1, u"appdata"},
    {2, u"desktop"},
    {3, u"desktop_common"},
    {5, u"fonts"},
    {4, u"home"},
    {6, u"localappdata"},
    {7, u"mydocuments"},
    {8, u"mymusic"},
    {9, u"mypictures"},
    {10, u"myvideos"},
    {11, u"program"},
    {12, u"program files"},
    {13, u"startup"},
    {14, u"startmenu"},
    {15, u"startmenu_common"},
    {16, u"system"},
    {17, u"windows"},
    {18, u"working"},
}};

CString WithSeparator(CString folder)
{
    // An empty folder stays empty, because a separator alone would name the root.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/')
        folder += u'/';
    return folder;
}

CString Known(platform::KnownFolder folder)
{
    return platform::GetKnownFolder(folder);
}

CString RawFolder(int id)
{
    using platform::KnownFolder;
    switch (id)
    {
    case 0:
    case 11:
        return platform::GetProgramFolder();
    case 1:
        return Known(KnownFolder::AppData);
    case 2:
        return Known(KnownFolder::Desktop);
    case 4:
        return Known(KnownFolder::Profile);
    case 5:
        return Known(KnownFolder::Fonts);
    case 6:
        return Known(KnownFolder::LocalAppData);
    case 7:
        return Known(KnownFolder::Documents);
    case 8:
        return Known(KnownFolder::Music);
    case 9:
        return Known(KnownFolder::Pictures);
    case 10:
        return Known(KnownFolder::Videos);
    case 12:
        return Known(KnownFolder::ProgramFiles);
    case 13:
        return Known(KnownFolder::Startup);
    case 14:
        return Known(KnownFolder::StartMenu);
    case 16:
        return Known(KnownFolder::System);
    case 17:
        return Known(KnownFolder::Windows);
    case 18:
        return platform::GetCurrentFolder();
    default: // 3 and 15 have no folder
        return CString();
    }
}

} // namespace

CString CDirectory::GetApplicationDataFolder() const
{
    return ExpandTemplate(kApplicationDataTemplate);
}

// With AppData at "/u/data", "<appdata>x" becomes "/u/data/x": the folder brings its own
// separator, so the template has none after ">". A keyword still open at the end is dropped, and a
// ">" outside a keyword is plain text.
CString CDirectory::ExpandTemplate(const CString& folderTemplate) const
{
    CString result;
    CString keyword;
    bool inKeyword = false;
    for (const char16_t ch : folderTemplate.View())
    {
        if (ch == u'<' && !inKeyword)
        {
            inKeyword = true;
            keyword.Empty();
        }
        else if (ch == u'>' && inKeyword)
        {
            inKeyword = false;
            result += GetFolderByKeyword(keyword);
        }
        else if (inKeyword)
        {
            keyword += ch;
        }
        else
        {
            result += ch;
        }
    }
    // Conversion comes first because WithSeparator recognises only "/".
    return WithSeparator(platform::ToNativeSeparators(result));
}

CString CDirectory::GetFolderByKeyword(const CString& keyword) const
{
    for (const SKeyword& row : kKeywords)
    {
        // The given text may be a shortened keyword: "start" finds "startup", "startm" finds
        // "startmenu", and an empty text matches the first row.
        if (row.keyword.starts_with(keyword.View()))
            return GetFolderById(row.id);
    }
    return CString();
}

CString CDirectory::GetFolderById(int id) const
{
    return WithSeparator(RawFolder(id));
}

} // namespace lib::utils
