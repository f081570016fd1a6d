#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/PrintPrompt.h"

class QPrinter;

// The state of one print job or preview, shared by the steps of a view's print loop.
class CPrintInfo
{
public:
    CPrintInfo() = default;
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The range to print; the whole document, as the dialog offers no page range.
    UINT GetFromPage() const { return m_nMinPage; }
    UINT GetToPage() const { return m_nMaxPage; }

    // Printing on the default printer without the dialog (Quick Print).
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    // OnPrepareDC clears it to end the job before the current page.
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    // The printable area of the page in device units, set before each OnPrint.
    CRect m_rectDraw;
    CString m_strPageDesc;
    // Options of the print dialog.
    DWORD m_dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    // The printer of the job, set by DoPreparePrinting (or the preview).
    QPrinter* m_pPrinter = nullptr;

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};
