#pragma once

#include "platform/base/String.h"

#include <functional>

class CWnd;

namespace api
{
class IGFX;
}

namespace lib::gfxprint
{
class IGFXPrintSimpleReport;
}

// One A4 report page saved as PDF through the PDF library, as the trend and print-out views export.
class CPdfExport
{
public:
    static constexpr const char16_t* kFilter = u"Portable Document Format (*.pdf)|*.pdf|";
    static constexpr const char16_t* kFailure =
        u"Failed to export pdf. Make sure the output file is not open.";
    static constexpr const char16_t* kFailureCaption = u"Pdf export..";

    // Asks where to save; false when the user cancelled.
    [[nodiscard]] static bool AskPath(CWnd& owner, CString& path);

    // Draws the page through draw (false: nothing worth saving) onto the PDF surface, with the report's
    // header and footer callbacks, and saves it; tells the user when that fails.
    static bool ExportPage(CWnd& owner, lib::gfxprint::IGFXPrintSimpleReport& callbacks,
                           const std::function<bool(api::IGFX*)>& draw, const CString& path);
};
