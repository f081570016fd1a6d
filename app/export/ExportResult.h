#pragma once

#include "platform/base/Prompt.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

// Texts of the export; the frame's export command shows the first one itself for nodes it cannot export.
inline constexpr const char16_t* kExportOnlyMeasurementsText =
    u"Only temperature and vibration measurements can be exported";
inline constexpr const char16_t* kExportNoFileNameText = u"You need to specify a filename";
inline constexpr const char16_t* kExportNoFileNameCaption = u"Filename";
inline constexpr const char16_t* kExportFileAccessCaption = u"File access..";
inline constexpr const char16_t* kExportFileFilter =
    u"Comma Separeted File (*.csv)|*.csv|Excel document (*.xlsx)|*.xlsx|";

// "Failed to open file [<path>]".
[[nodiscard]] CString ExportFailedText(const CString& path);

// The outcome of an export: whether the file was written, and the message to show (none when empty).
struct SExportResult
{
    bool written = false;
    CString message;
    CString caption;
    UINT flags = MB_OK;

    [[nodiscard]] bool HasMessage() const { return !message.IsEmpty(); }
    [[nodiscard]] static SExportResult Written() { return {true, {}, {}, MB_OK}; }
    [[nodiscard]] static SExportResult Nothing() { return {}; }
    [[nodiscard]] static SExportResult Error(const CString& text, const CString& caption)
    {
        return {false, text, caption, MB_OK | MB_ICONERROR};
    }
};
