#pragma once

#include "platform/base/String.h"

namespace lib::utils
{

// Folder chains, backup copies and the parts of a path ("/" separates its parts).
class CFileTools
{
public:
    virtual ~CFileTools() = default;

    // Copies the file to its hidden backup, the path followed by ".bak". An earlier backup is
    // replaced only by a complete copy, so a failed copy leaves it as it was.
    [[nodiscard]] bool CreateBackup(const CString& path) const;
    // Creates every missing folder of the path, outermost first; true when it exists at the end.
    [[nodiscard]] bool CreateDirectories(const CString& path) const;
    // The text after the last "." of the file name, in lower case; empty without a ".".
    [[nodiscard]] CString GetFileExtension(const CString& path) const;
    // The text before the last separator (followed by one when asked); the whole path without one.
    [[nodiscard]] CString GetFolderPart(const CString& path, bool withSeparator) const;
    // -1 when the path or a folder of it does not exist, -2 another error, 0 a folder, 1 a file.
    [[nodiscard]] int GetPathKind(const CString& path) const;
    // The deepest existing folder on the path, with its separator; empty when there is none.
    [[nodiscard]] CString GetExistingFolder(const CString& path) const;
};

} // namespace lib::utils
