#pragma once

#include "platform/ui/Wnd.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <vector>

class CDocument;
class CView;
struct CCreateContext;
class QVBoxLayout;
class QWidget;

// Sent by the idle pass to a frame and its descendants: bars update the states of their commands
// (wParam TRUE: a command without a handler is disabled).
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

// Frame styles.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;

// The id of a frame's first view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// Bar and pane alignment.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// One key of an accelerator table: fVirt holds FVIRTKEY and the modifiers, key the virtual key.
struct ACCEL
{
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// Where a bar sits in a frame.
enum class CBarSide
{
    Top,
    Bottom
};

// A frame window: bars at the top and bottom, the view (or the MDI client) between them, docking
// panes at the sides. Commands go to the active view first, then its document, the frame, and last the
// application.
class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)
    DECLARE_MESSAGE_MAP()

public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame with the title of string nIDResource (its first "\n" field).
    virtual BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);

    virtual CView* GetActiveView() const;
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    // This frame or, in an MDI frame, the active child frame.
    virtual CFrameWnd* GetActiveFrame();
    // The MDI frame around a child frame; this frame otherwise.
    CFrameWnd* GetTopLevelFrame();

    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR documentName);
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR title) { m_strTitle = title != nullptr ? CString(title) : CString(); }
    void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    virtual void ActivateFrame(int showCommand = -1);
    // Updates the command states of this frame's bars now (the idle pass does it when the queue empties).
    void UpdateCommandUI(BOOL disableIfNoHandler = TRUE);

    // Places a bar's window at the top or bottom edge (bars created later sit further in).
    void AddBar(CWnd* bar, CBarSide side);
    // Docks a pane's window at a side of the frame; FALSE without a window.
    BOOL DockPane(CWnd* pane, const CString& caption, DWORD alignStyle);
    // The Qt window that holds the frame's centre and docking panes.
    QMainWindow* GetDockHost();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The id of the command being carried out now (0 outside a command).
    static UINT GetCurrentCommandId();

    // Keys that send commands while the frame's window is active; a disabled command does not run.
    void SetAccelerators(const std::vector<ACCEL>& table);
    const std::vector<ACCEL>& GetAccelerators() const { return m_accelerators; }
    // Sends the command of an accelerator as the key would: FALSE when its command is disabled.
    BOOL TranslateAcceleratorCommand(UINT id);

    // The print preview that runs for this frame's view (AFX_ID_PREVIEW_CLOSE ends it,
    // AFX_ID_PREVIEW_PRINT ends it and prints).
    BOOL IsInPrintPreview() const { return m_preview != nullptr; }
    void SetPrintPreview(QDialog* preview);
    // Whether the preview ended with a print request (the request is taken).
    bool TakePreviewPrintRequest();

    BOOL m_bAutoMenuEnable = TRUE;
    // The number shown after the document's title when it has several frames (0: none).
    int m_nWindow = 0;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    [[nodiscard]] CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // Routes a command to the active view (and its document), then to this frame's own map.
    BOOL RouteToViewAndSelf(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
    // Sets the window text (and the tab's) from the title.
    virtual void SetFrameText(const CString& text);

    int OnCreate(LPCREATESTRUCT cs);
    void OnClose();
    void OnDestroy();
    void OnDropFiles(HDROP drop);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnPreviewClose();
    void OnPreviewPrint();
    void PostNcDestroy() override;

    CString m_strTitle;
    UINT m_nIDHelp = 0;
    CView* m_pViewActive = nullptr;

private:
    void EnsureLayout();

    QVBoxLayout* m_layout = nullptr;
    QPointer<QMainWindow> m_dockHost;
    QPointer<QDialog> m_preview;
    std::vector<ACCEL> m_accelerators;
    std::vector<QObject*> m_shortcuts;
    bool m_previewPrint = false;
    int m_topBars = 0;
    bool m_inIdleUpdate = false;
};

// Marks the command being carried out (CFrameWnd::GetCurrentCommandId) for its lifetime.
class CCurrentCommandScope
{
public:
    explicit CCurrentCommandScope(UINT id);
    ~CCurrentCommandScope();
    CCurrentCommandScope(const CCurrentCommandScope&) = delete;
    CCurrentCommandScope& operator=(const CCurrentCommandScope&) = delete;

private:
    UINT m_previous;
};

// The frame of a window: its nearest enclosing frame, or null.
CFrameWnd* AfxGetParentFrame(const CWnd* wnd);
