/*
 * Gives a view its life from creation to self-deletion, and runs the loop that puts its document
 * on paper or into the print preview. A view joins its document in OnCreate and leaves it in the
 * destructor; the window's destruction leads to PostNcDestroy, which frees the object. Screen
 * painting and printing meet in OnDraw. OnFilePrint and OnFilePrintPreview both prepare a
 * CPrintInfo first and then hand it to PrintPages, which calls the virtual printing steps in
 * order.
 */
#include "platform/ui/View.h"

#include "platform/ui/DC.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintPrompt.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowClass.h"

#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CView::CView() = default;

// The document keeps a list of its views, so the view must take itself off before its memory goes.
CView::~CView()
{
    if (m_pDocument != nullptr)
    {
        m_pDocument->RemoveView(this);
    }
}

CFrameWnd* CView::GetParentFrame() const
{
    return AfxGetParentFrame(this);
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
    {
        return -1;
    }
    // The cast is unchecked: whoever creates a view must pass a CCreateContext or null as the
    // creation parameter.
    const auto* context = static_cast<const CCreateContext*>(cs->lpCreateParams);
    if (context != nullptr && context->m_pCurrentDoc != nullptr)
    {
        context->m_pCurrentDoc->AddView(this);
    }
    return 0;
}

void CView::OnDestroy()
{
    // The frame must drop its active view here, while the window still exists; the object is
    // deleted soon after.
    if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() == this)
    {
        frame->SetActiveView(nullptr, FALSE);
    }
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    // A view must therefore be created with new, and nobody may delete it or use it once its
    // window is destroyed.
    delete this;
}

void CView::OnPaint()
{
    QPainter painter(platform::ui::ClientWidget(m_hWnd));
    // Declared after the painter, so it is destroyed before the painter it draws through.
    CDC dc(&painter);
    OnPrepareDC(&dc, nullptr);
    OnDraw(&dc);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL, CView*, CView*) {}

// For a real command (CN_COMMAND without handler info) the scope makes nID the current command
// while it is routed, which OnFilePrint reads. Other calls pass the current id through unchanged.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // A command may reach the view without its frame (its own toolbar).
    const CCurrentCommandScope scope(
        nCode == CN_COMMAND && pHandlerInfo == nullptr ? nID : CFrameWnd::GetCurrentCommandId());
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    {
        return TRUE;
    }
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    // A preview paints on the printer its dialog supplies, so there is nothing to ask for.
    if (info->m_bPreview)
    {
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    if (info->m_pPrinter == nullptr && app != nullptr)
    {
        info->m_pPrinter = &app->GetPrinter();
    }
    if (info->m_pPrinter == nullptr)
    {
        return FALSE;
    }
    return platform::ui::GetPrintPrompt().PrintDialog(*info->m_pPrinter, !info->m_bDirect, info->m_dwFlags,
                                                      m_hWnd)
               ? TRUE
               : FALSE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo* info)
{
    // Without a known last page, one page is printed.
    if (info != nullptr && info->GetMaxPage() == 0xFFFF)
    {
        // Page 1 leaves the flag TRUE and page 2 makes it FALSE, so the loop in PrintPages ends
        // after one page.
        info->m_bContinuePrinting = info->m_nCurPage == 1;
    }
}

void CView::OnPrint(CDC* dc, CPrintInfo*)
{
    OnDraw(dc);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

int CView::PrintPages(QPrinter& printer, CPrintInfo& info)
{
    info.m_pPrinter = &printer;
    CDC dc;
    if (!dc.AttachDevice(&printer, true))
    {
        // Leaves before OnBeginPrinting, so OnEndPrinting is not owed either.
        return 0;
    }
    OnBeginPrinting(&dc, &info);
    CString title;
    if (m_pDocument != nullptr)
    {
        title = m_pDocument->GetTitle();
    }
    int printed = 0;
    if (dc.StartDoc(title.GetString()) > 0)
    {
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        // The limit is read again on every round, so an override may set the last page while
        // printing.
        for (UINT number = info.GetMinPage(); number <= info.GetMaxPage(); ++number)
        {
            info.m_nCurPage = number;
            // Set afresh for each page, because an override may have shrunk it for a header or
            // footer.
            info.m_rectDraw = CRect(0, 0, page.width(), page.height());
            OnPrepareDC(&dc, &info);
            // Checked before StartPage; otherwise the page that ends the job would come out blank.
            if (!info.m_bContinuePrinting)
            {
                break;
            }
            if (dc.StartPage() <= 0)
            {
                break;
            }
            OnPrint(&dc, &info);
            dc.EndPage();
            ++printed;
        }
        if (dc.EndDoc() <= 0)
        {
            // A job that fails at its end counts as nothing printed, even if all pages were drawn.
            printed = 0;
        }
    }
    // Also reached when StartDoc fails or the loop breaks off, so what OnBeginPrinting set up can
    // be released here.
    OnEndPrinting(&dc, &info);
    return printed;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    info.m_bDirect = CFrameWnd::GetCurrentCommandId() == ID_FILE_PRINT_DIRECT;
    if (!OnPreparePrinting(&info) || info.m_pPrinter == nullptr)
    {
        return;
    }
    static_cast<void>(PrintPages(*info.m_pPrinter, info));
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
    {
        return;
    }
    CWinApp* app = AfxGetApp();
    // Declared before the dialog, which keeps a pointer to its printer and so must be destroyed
    // first.
    QPrinter fallback;
    QPrinter& printer = app != nullptr ? app->GetPrinter() : fallback;
    QPrintPreviewDialog preview(&printer,
                                GetTopLevelParent() != nullptr ? GetTopLevelParent()->m_hWnd : m_hWnd);
    preview.setObjectName(QStringLiteral("printPreview"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* target)
                     {
                         // The dialog asks for a repaint whenever its settings change, so each run
                         // starts from fresh print information.
                         CPrintInfo pageInfo;
                         pageInfo.m_bPreview = TRUE;
                         // The page count is set again by OnPreparePrinting's callers each time.
                         if (OnPreparePrinting(&pageInfo))
                         {
                             static_cast<void>(PrintPages(*target, pageInfo));
                         }
                     });
    CFrameWnd* frame = GetParentFrame();
    // Becomes null when the widget is destroyed. Being a local, it can be tested even after the
    // view has deleted itself.
    const QPointer<QObject> alive(m_hWnd);
    if (frame != nullptr)
    {
        frame->SetPrintPreview(&preview);
    }
    preview.exec();
    // The view may have gone with its window while the preview ran.
    if (alive == nullptr)
    {
        return;
    }
    // Looked up again, because exec ran an event loop in which the frame may have changed.
    frame = GetParentFrame();
    if (frame != nullptr)
    {
        frame->SetPrintPreview(nullptr);
        if (frame->TakePreviewPrintRequest())
        {
            OnFilePrint();
        }
    }
}
