#pragma once

#include "platform/base/String.h"
#include "platform/ui/Wnd.h"

#include <QPointer>
#include <QPushButton>

#include <vector>

class CFont;
class QButtonGroup;
class QVBoxLayout;

// Pane styles of the extended frame.
constexpr DWORD AFX_CBRS_FLOAT = 0x1;
constexpr DWORD AFX_CBRS_AUTOHIDE = 0x2;
constexpr DWORD AFX_CBRS_RESIZE = 0x4;
constexpr DWORD AFX_CBRS_CLOSE = 0x8;
constexpr DWORD AFX_CBRS_AUTO_ROLLUP = 0x10;

// The pages of a navigation bar: one window per page, a button per page below them.
class CMFCOutlookBarTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CMFCOutlookBarTabCtrl)

public:
    CMFCOutlookBarTabCtrl();
    ~CMFCOutlookBarTabCtrl() override;

    BOOL Create(CWnd* parent, UINT id);
    // The window becomes a page (a child of this control).
    void AddControl(CWnd* wnd, LPCTSTR label, int imageIndex = -1, BOOL detachable = TRUE,
                    DWORD style = AFX_CBRS_FLOAT | AFX_CBRS_CLOSE | AFX_CBRS_RESIZE | AFX_CBRS_AUTOHIDE);
    int GetTabsNum() const { return static_cast<int>(m_pages.size()); }
    BOOL SetTabLabel(int tab, LPCTSTR label);
    BOOL GetTabLabel(int tab, CString& label) const;
    int GetActiveTab() const { return m_active; }
    BOOL SetActiveTab(int tab);
    CWnd* GetTabWnd(int tab) const;

    void EnableInPlaceEdit(BOOL enable) { m_inPlaceEdit = enable; }
    // Page button images: a strip of cx-wide images of a bitmap resource.
    void SetImageList(UINT bitmapId, int cx, COLORREF transparent);
    void EnableAnimation(BOOL enable = TRUE) { m_animation = enable; }
    BOOL IsAnimation() const { return m_animation; }
    void SetButtonsFont(CFont* font, BOOL redraw = TRUE);

private:
    struct CPage
    {
        CWnd* wnd;
        CString label;
        int image;
        QPointer<QPushButton> button;
    };
    void Show(int tab);
    std::vector<CPage> m_pages;
    QVBoxLayout* m_layout = nullptr;
    QButtonGroup* m_buttons = nullptr;
    int m_active = -1;
    bool m_inPlaceEdit = true;
    bool m_animation = false;
    UINT m_imagesId = 0;
    int m_imageWidth = 0;
};

// The navigation pane: a docking pane at a side of the frame that holds its page windows.
class CMFCOutlookBar : public CWnd
{
    DECLARE_DYNAMIC(CMFCOutlookBar)

public:
    CMFCOutlookBar();
    ~CMFCOutlookBar() override;

    BOOL Create(LPCTSTR caption, CWnd* parentFrame, const RECT& rect, UINT id, DWORD style,
                DWORD controlBarStyle = AFX_CBRS_RESIZE, void* context = nullptr);
    void SetMode2003(BOOL on = TRUE) { m_mode2003 = on; }
    BOOL IsMode2003() const { return m_mode2003; }
    CMFCOutlookBarTabCtrl* GetUnderlyingWindow() { return &m_tabs; }
    // The name the frame's pane menu shows; the window text by default.
    virtual void GetPaneName(CString& name) const;

private:
    CMFCOutlookBarTabCtrl m_tabs;
    bool m_mode2003 = false;
};
