/*
 * Implements a small MDI application whose handlers count or record what reaches them, so that
 * command routing, view updates and printing can be observed. InitInstance registers two templates
 * that share one document class, then loads the main frame, whose OnCreate builds the ribbon,
 * status bar and navigation pane. The message maps decide whether a view, the document, the frame
 * or the application takes a command. View updates go into one list shared by all views.
 */
#include "FrameworkTestApp.h"

#include "platform/ui/QtString.h"

namespace framework_test
{

std::vector<CUpdate>& Updates()
{
    // Built on the first call and shared by each view; entries pile up until a caller clears the
    // list.
    static std::vector<CUpdate> updates;
    return updates;
}

// The templates create documents and views from their runtime classes, so this class and both
// views need dynamic creation.
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND(ID_DOC_COMMAND, &CTestDoc::OnDocCommand)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND(ID_VIEW_ZOOM, &CTestView::OnZoom)
ON_COMMAND(ID_BOTH, &CTestView::OnBoth)
ON_COMMAND(ID_AUTO_SCALE, &CTestView::OnAutoScale)
ON_UPDATE_COMMAND_UI(ID_AUTO_SCALE, &CTestView::OnUpdateAutoScale)
END_MESSAGE_MAP()

void CTestView::OnDraw(CDC* dc)
{
    dc->TextOut(10, 10, CString(u"view"));
}

void CTestView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    // Recorded before the close check, so the update that closes the document is logged too. The
    // entry holds plain pointers that keep nothing alive.
    Updates().push_back({this, hint, hintObject});
    // The null test matters because m_closeOn is null by default: without it, hint 1 with no
    // object would match and close the document.
    if (hint == 1 && hintObject != nullptr && hintObject == m_closeOn && GetDocument() != nullptr)
    {
        // Closing the document can destroy this view, so the method returns at once and touches
        // neither its members nor the base class.
        GetDocument()->OnCloseDocument();
        return;
    }
    CView::OnUpdate(sender, hint, hintObject);
}

// Chains to CTestView, so zoom and auto scale still work here; the print commands go to the
// handlers inherited from CView.
IMPLEMENT_DYNCREATE(CPageView, CTestView)
BEGIN_MESSAGE_MAP(CPageView, CTestView)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

BOOL CPageView::OnPreparePrinting(CPrintInfo* info)
{
    // The page range has to be set before DoPreparePrinting, which works from this info.
    info->SetMaxPage(2);
    m_wasPreview = info->m_bPreview != FALSE;
    return DoPreparePrinting(info);
}

void CPageView::OnPrint(CDC* dc, CPrintInfo* info)
{
    m_printedPages.push_back(info->m_nCurPage);
    CString text(u"Page ");
    text += CString::FromUtf8(std::to_string(info->m_nCurPage));
    // Offset from the drawable area rather than from the page corner, so the text follows the
    // margins in m_rectDraw.
    dc->TextOut(info->m_rectDraw.left + 100, info->m_rectDraw.top + 100, text);
}

IMPLEMENT_DYNAMIC(CTestMainFrame, CMDIFrameWndEx)
BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWndEx)
ON_WM_CREATE()
ON_COMMAND(ID_ADD_GROUP, &CTestMainFrame::OnAddGroup)
ON_UPDATE_COMMAND_UI(ID_ADD_GROUP, &CTestMainFrame::OnUpdateAddGroup)
ON_COMMAND(ID_BOTH, &CTestMainFrame::OnBoth)
ON_COMMAND(ID_LANGUAGES, &CTestMainFrame::OnLanguage)
END_MESSAGE_MAP()

int CTestMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // The base class must create the frame before bars can be attached; returning -1 makes the
    // window creation fail.
    if (CMDIFrameWndEx::OnCreate(cs) == -1)
    {
        return -1;
    }
    CMDITabInfo tabs;
    tabs.m_bActiveTabCloseButton = true;
    EnableMDITabbedGroups(TRUE, tabs);
    if (!m_wndRibbonBar.Create(this) || !m_wndStatusBar.Create(this))
    {
        return -1;
    }
    m_wndStatusBar.AddElement(new CMFCRibbonStatusBarPane(120, u"", TRUE), u"");
    CMFCRibbonMainPanel* main = m_wndRibbonBar.AddMainCategory(u"File", 115, 114);
    main->Add(new CMFCRibbonButton(ID_FILE_NEW, u"&New", 0, 0));
    CMFCRibbonCategory* home = m_wndRibbonBar.AddCategory(u"Home", 110, 321);
    CMFCRibbonPanel* panel = home->AddPanel(u"Configuration");
    panel->Add(new CMFCRibbonButton(ID_ADD_GROUP, u"Add group", -1, 8));
    panel->Add(new CMFCRibbonButton(ID_VIEW_ZOOM, u"Zoom", -1, 0));
    panel->Add(new CMFCRibbonButton(ID_BOTH, u"Both", -1, 1));
    panel->Add(new CMFCRibbonButton(ID_DOC_COMMAND, u"Document", -1, 2));
    // No message map has an entry for this command, which gives the ribbon a button without a
    // handler.
    panel->Add(new CMFCRibbonButton(ID_NOBODY, u"Nobody", -1, 3));
    panel->Add(new CMFCRibbonCheckBox(ID_AUTO_SCALE, u"Auto"));
    m_wndRibbonBar.AddToTabs(new CMFCRibbonButton(ID_APP_COMMAND, u"\na"));
    m_wndRibbonBar.SetQuickAccessCommands({ID_FILE_NEW, ID_VIEW_ZOOM});
    CMFCRibbonPanel* language = m_wndRibbonBar.AddCategory(u"Language", 110, 375)->AddPanel(u"Language");
    // The pointer is kept for later access, while OnLanguage finds the picked item through the
    // command ID.
    m_pGallery = new CMFCRibbonGallery(ID_LANGUAGES, u"Languages", -1, -1);
    language->Add(m_pGallery);

    // The tree is a child of the navigation bar, so the bar must exist first; the short-circuit
    // keeps that order and skips the tree if the bar fails.
    if (!m_wndNavigation.Create(u"Shortcuts", this, CRect(0, 0, 250, 3200), 185,
                                WS_CHILD | WS_VISIBLE | CBRS_LEFT) ||
        !m_wndTree.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_wndNavigation, 1200))
    {
        return -1;
    }
    m_wndNavigation.GetUnderlyingWindow()->AddControl(&m_wndTree, u"Project", 0, TRUE);
    return 0;
}

BEGIN_MESSAGE_MAP(CTestApp, CWinAppEx)
ON_COMMAND(ID_APP_COMMAND, &CTestApp::OnAppCommand)
END_MESSAGE_MAP()

BOOL CTestApp::InitInstance()
{
    SetRegistryKey(u"Quorvik\\Ondalis");
    InitContextMenuManager();
    AddDocTemplate(new CMultiDocTemplate(kChartTemplate, RUNTIME_CLASS(CTestDoc),
                                         RUNTIME_CLASS(CMDIChildWndEx), RUNTIME_CLASS(CTestView)));
    AddDocTemplate(new CMultiDocTemplate(kPrintoutTemplate, RUNTIME_CLASS(CTestDoc),
                                         RUNTIME_CLASS(CMDIChildWndEx), RUNTIME_CLASS(CPageView)));
    auto* frame = new CTestMainFrame;
    if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
    {
        return FALSE;
    }
    // Set only once the frame has loaded; a failed load has already returned FALSE.
    m_pMainWnd = frame;
    frame->DragAcceptFiles();
    frame->ShowWindow(SW_SHOW);
    return TRUE;
}

CDocument* CTestApp::OpenDocumentFile(LPCTSTR path)
{
    // Only notes the requested path. The null result tells the caller that no document was opened.
    m_opened.emplace_back(path);
    return nullptr;
}

} // namespace framework_test
