#pragma once

#include "platform/ui/DC.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/OutlookBar.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/RibbonStatusBar.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <vector>

// A small program on the framework: two document templates (a chart-like view and a two-page
// print-out view), a tabbed main frame with a ribbon and a status bar.
namespace framework_test
{

constexpr UINT kChartTemplate = 130;
constexpr UINT kPrintoutTemplate = 131;

constexpr UINT ID_VIEW_ZOOM = 361;     // handled by the views
constexpr UINT ID_AUTO_SCALE = 310;    // view command with an update handler that checks it
constexpr UINT ID_ADD_GROUP = 1000;    // frame command that the frame's update handler disables
constexpr UINT ID_DOC_COMMAND = 1006;  // handled by the document
constexpr UINT ID_APP_COMMAND = 57664; // handled by the application
constexpr UINT ID_BOTH = 1012;         // handled by the view and the frame: the view wins
constexpr UINT ID_NOBODY = 1008;       // no handler anywhere
constexpr UINT ID_LANGUAGES = 380;     // a gallery handled by the frame

struct CUpdate
{
    const void* view;
    LPARAM hint;
    CObject* object;
};

// Every view's update, in order, for the test to read.
std::vector<CUpdate>& Updates();

class CTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CTestDoc)
    DECLARE_MESSAGE_MAP()

public:
    int m_docCommands = 0;

protected:
    void OnDocCommand() { ++m_docCommands; }
};

class CTestView : public CView
{
    DECLARE_DYNCREATE(CTestView)
    DECLARE_MESSAGE_MAP()

public:
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    int m_zoomCommands = 0;
    int m_bothCommands = 0;
    bool m_autoScale = true;
    // Hint 1 with this object closes the view's document.
    CObject* m_closeOn = nullptr;

protected:
    void OnZoom() { ++m_zoomCommands; }
    void OnBoth() { ++m_bothCommands; }
    void OnAutoScale() { m_autoScale = !m_autoScale; }
    void OnUpdateAutoScale(CCmdUI* ui) { ui->SetCheck(m_autoScale ? 1 : 0); }
};

// Prints two pages, each with its number.
class CPageView : public CTestView
{
    DECLARE_DYNCREATE(CPageView)
    DECLARE_MESSAGE_MAP()

public:
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    std::vector<UINT> m_printedPages;
    bool m_wasPreview = false;
};

// The navigation pane, which reports no name of its own.
class CTestOutlookBar : public CMFCOutlookBar
{
public:
    void GetPaneName(CString& name) const override { name.Empty(); }
};

class CTestMainFrame : public CMDIFrameWndEx
{
    DECLARE_DYNAMIC(CTestMainFrame)
    DECLARE_MESSAGE_MAP()

public:
    CMFCRibbonBar m_wndRibbonBar;
    CMFCRibbonStatusBar m_wndStatusBar;
    CTestOutlookBar m_wndNavigation;
    CWnd m_wndTree;
    CMFCRibbonGallery* m_pGallery = nullptr;
    int m_frameCommands = 0;
    int m_bothCommands = 0;
    std::vector<int> m_languagePicks;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnAddGroup() { ++m_frameCommands; }
    void OnUpdateAddGroup(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnBoth() { ++m_bothCommands; }
    void OnLanguage() { m_languagePicks.push_back(CMFCRibbonGallery::GetLastSelectedItem(ID_LANGUAGES)); }
};

class CTestApp : public CWinAppEx
{
    DECLARE_MESSAGE_MAP()

public:
    CTestApp()
        : CWinAppEx(TRUE)
    {
    }
    BOOL InitInstance() override;
    CDocument* OpenDocumentFile(LPCTSTR path) override;

    std::vector<CString> m_opened;
    int m_appCommands = 0;

protected:
    void OnAppCommand() { ++m_appCommands; }
};

} // namespace framework_test
