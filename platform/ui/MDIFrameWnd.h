#pragma once

#include "platform/ui/FrameWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>

class CMDIChildWnd;
class QMenu;

// How the document tabs look.
struct CMDITabInfo
{
    enum Style
    {
        STYLE_3D,
        STYLE_3D_ONENOTE,
        STYLE_3D_VS2005,
        STYLE_FLAT
    };
    Style m_style = STYLE_3D_ONENOTE;
    bool m_bActiveTabCloseButton = false;
    bool m_bTabCloseButton = true;
    bool m_bAutoColor = false;
    bool m_bDocumentMenu = false;
    bool m_bTabIcons = true;
    bool m_bEnableTabSwap = true;
    int m_nTabBorderSize = 1;
};

// A frame whose documents show in child frames inside its client area (tabs when tabbed). Commands
// go to the active child frame's view, its document, the child frame, then this frame and the
// application.
class CMDIFrameWnd : public CFrameWnd
{
    DECLARE_DYNAMIC(CMDIFrameWnd)
    DECLARE_MESSAGE_MAP()

public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // The active child frame (the last active one while the application is not in front), or null.
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDINext();
    void MDIPrev();
    // Every child frame, in tab order.
    std::vector<CMDIChildWnd*> GetChildFrames() const;

    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() override;
    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    // Adds a child frame's window to the client area.
    QMdiSubWindow* AddChild(CMDIChildWnd* child);

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    void OnWindowNew();

private:
    void OnSubWindowActivated(QMdiSubWindow* window);

    QPointer<QMdiArea> m_mdiArea;
    QPointer<QMdiSubWindow> m_lastActive;
};

// The MDI frame with tabbed document windows and the extended bars.
class CMDIFrameWndEx : public CMDIFrameWnd
{
    DECLARE_DYNAMIC(CMDIFrameWndEx)

public:
    void EnableMDITabbedGroups(BOOL enable, const CMDITabInfo& info);
    void EnableMDITabs(BOOL enable = TRUE);
    BOOL AreMDITabs() const { return m_tabs; }
    // Docking options of the extended frame; kept for the Parts' calls, Qt docks as it does.
    void EnableDocking(DWORD alignStyle) { m_dockAlign = alignStyle; }
    void EnableAutoHidePanes(DWORD alignStyle) { m_autoHideAlign = alignStyle; }
    void EnableWindowsDialog(UINT commandId, UINT textId, BOOL showAlways = FALSE, BOOL showHelp = FALSE);
    UINT GetWindowsDialogCommand() const { return m_windowsDialogId; }
    const CMDITabInfo& GetTabInfo() const { return m_tabInfo; }
    // The windows-manager dialog: the document windows, to activate or close.
    void ShowWindowsDialog();
    // The document menu at the right edge of the tab row (null unless the tab info asks for it): the
    // document windows to activate, then the windows-manager command under its menu text.
    QToolButton* GetDocumentMenuButton() const { return m_documentMenu; }

    // The windows-manager command is the frame's once enabled.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    void EnsureDocumentMenu();
    void FillDocumentMenu(QMenu* menu);
    void PlaceDocumentMenu();

    CMDITabInfo m_tabInfo;
    bool m_tabs = false;
    DWORD m_dockAlign = 0;
    DWORD m_autoHideAlign = 0;
    UINT m_windowsDialogId = 0;
    CString m_windowsDialogText;
    CString m_windowsMenuText;
    QPointer<QToolButton> m_documentMenu;
};

// The frame of one document window inside an MDI frame.
class CMDIChildWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIChildWnd)
    DECLARE_MESSAGE_MAP()

public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    BOOL DestroyWindow() override;
    void ActivateFrame(int showCommand = -1) override;
    void MDIActivate();
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    QMdiSubWindow* GetSubWindow() const { return m_subWindow; }

protected:
    void SetFrameText(const CString& text) override;

private:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    QPointer<QMdiSubWindow> m_subWindow;
};

class CMDIChildWndEx : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CMDIChildWndEx)
};
