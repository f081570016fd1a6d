#pragma once

#include "platform/base/String.h"

namespace platform::ui
{

// A document type as the shell learns it: the extension (".odl"), the file-type id and name of the
// document strings, and the program that opens such files.
struct CDocumentType
{
    CString extension;
    CString fileTypeId;
    CString fileTypeName;
    CString programPath;
};

// The MIME type that stands for a file-type id ("Ondalis_Monitor" -> "application/x-ondalis-monitor").
CString MimeTypeOf(const CString& fileTypeId);

// Writes the freedesktop MIME package <data>/mime/packages/<id>.xml and the desktop entry
// <data>/applications/<id>.desktop that opens such files with the program. data is the XDG data
// folder. False when a field cannot be written safely or a file cannot be written; files already
// there stay as they were.
[[nodiscard]] bool RegisterDocumentType(const CDocumentType& type, const CString& dataFolder);

} // namespace platform::ui
