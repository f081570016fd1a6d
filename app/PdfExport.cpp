/*
 * Asks for a target path and renders one page into the application's PDF library object. The page
 * is drawn by the caller's function onto a report surface built on that object, and is saved only
 * when the drawing succeeded.
 */
#include "app/PdfExport.h"

#include "app/LumivaneApp.h"
#include "gfx/api/IVexloGFX.h"
#include "gfx/lib/gfxprint/GFXPrintSimpleReport.h"
#include "platform/ui/FileDialog.h"

namespace
{

constexpr double kPageWidth = 210.0;
constexpr double kPageHeight = 297.0;

} // namespace

bool CPdfExport::AskPath(CWnd& owner, CString& path)
{
    CFileDialog dialog(FALSE, u".pdf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, &owner, 0,
                       TRUE);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

bool CPdfExport::ExportPage(CWnd& owner, lib::gfxprint::IGFXPrintSimpleReport& callbacks,
                            const std::function<bool(api::IGFX*)>& draw, const CString& path)
{
    const CLumivaneApp* app = GetLumivaneApp();
    // A null pdf, whether the application object is absent or not loaded, skips the drawing and
    // ends at the same message as a failed save.
    api::IVexloGFX* pdf = app != nullptr && app->IsLoaded() ? app->GetVexlo() : nullptr;
    bool saved = false;
    if (pdf != nullptr)
    {
        pdf->SetPageWidth(kPageWidth);
        pdf->SetPageHeight(kPageHeight);
        bool drawn = false;
        {
            // The block ends the report's life before pdf, on which it was built, is saved and
            // released.
            lib::gfxprint::CGFXPrintSimpleReport report(pdf, &callbacks);
            drawn = draw(&report);
        }
        // A page that could not be drawn is not written as if it were.
        saved = drawn && pdf->SaveToFile(path.GetString()) != 0;
        pdf->Release();
    }
    if (!saved)
        owner.MessageBox(kFailure, kFailureCaption, MB_ICONHAND | MB_OK);
    return saved;
}
