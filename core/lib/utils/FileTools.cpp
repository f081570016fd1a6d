/*
 * Handles paths as text and turns to the platform to test, copy, hide or create what they name.
 * Creating a folder chain first walks up the path to the deepest folder that exists, then makes
 * the missing parts on the way down. Only "/" counts as a separator in the text handling. The
 * methods share no state.
 */
#include "core/lib/utils/FileTools.h"

#include "platform/base/Folders.h"

#include <string_view>

namespace lib::utils
{

namespace
{

constexpr char16_t kSeparator = u'/';

} // namespace

bool CFileTools::CreateBackup(const CString& path) const
{
    const CString backup = path + u".bak";
    // The copy goes through a temporary file and replaces the old backup only when complete.
    if (!platform::CopyFile(path, backup, false))
        return false;
    platform::SetHidden(backup);
    return true;
}

bool CFileTools::CreateDirectories(const CString& path) const
{
    if (GetPathKind(path) == platform::kPathFolder)
        return true;
    const CString existing = GetExistingFolder(path);
    if (existing.IsEmpty())
        return false;

    // The existing folder is an exact prefix of the path, so its length marks where the missing
    // parts begin. For "/a/b/c" with only "/a/" present, rest is "b/c", and "/a/b" and then
    // "/a/b/c" are created.
    const std::u16string_view rest = path.View().substr(static_cast<std::size_t>(existing.GetLength()));
    CString folder = existing;
    bool first = true;
    std::size_t start = 0;
    while (start <= rest.size())
    {
        std::size_t end = rest.find(kSeparator, start);
        if (end == std::u16string_view::npos)
            end = rest.size();
        const std::u16string_view part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty()) // a trailing or doubled separator
            continue;
        // The existing folder already ends with a separator, so the first part needs none.
        if (!first)
            folder += kSeparator;
        folder += CString(part);
        first = false;
        if (!platform::CreateDirectory(folder))
            return false;
    }
    return true;
}

CString CFileTools::GetFileExtension(const CString& path) const
{
    const std::u16string_view text = path.View();
    const std::size_t nameStart = text.rfind(kSeparator);
    const std::size_t dot = text.rfind(u'.');
    // In "/v1.2/readme" the last dot lies before the last separator, so it belongs to a folder.
    if (dot == std::u16string_view::npos || (nameStart != std::u16string_view::npos && dot < nameStart))
        return CString();
    CString extension(text.substr(dot + 1));
    extension.MakeLower();
    return extension;
}

CString CFileTools::GetFolderPart(const CString& path, bool withSeparator) const
{
    const int last = path.ReverseFind(kSeparator);
    if (last < 0)
        return path;
    CString folder = path.Left(last);
    if (withSeparator)
        folder += kSeparator;
    return folder;
}

int CFileTools::GetPathKind(const CString& path) const
{
    return platform::GetFileAttributes(path);
}

// Only text that ends at a separator is tested, so "a/b" with "a" missing gives an empty result,
// on which CreateDirectories fails.
CString CFileTools::GetExistingFolder(const CString& path) const
{
    std::u16string_view head = path.View();
    for (;;)
    {
        const std::size_t cut = head.rfind(kSeparator);
        if (cut == std::u16string_view::npos)
            return CString();
        const bool partEmpty = cut + 1 == head.size();
        head = head.substr(0, cut);
        if (partEmpty)
            continue;
        const CString candidate = CString(head) + kSeparator;
        if (GetPathKind(candidate) == platform::kPathFolder)
            return candidate;
    }
}

} // namespace lib::utils
