#pragma once

#include "platform/base/String.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Wnd.h"

#include <QLabel>
#include <QPointer>

#include <memory>
#include <vector>

class QHBoxLayout;

constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

// A text pane of the status bar.
class CMFCRibbonStatusBarPane
{
public:
    CMFCRibbonStatusBarPane(UINT id = 0, LPCTSTR text = nullptr, BOOL isStatic = FALSE, HICON icon = nullptr,
                            LPCTSTR almostLargeText = nullptr);
    ~CMFCRibbonStatusBarPane();
    CMFCRibbonStatusBarPane(const CMFCRibbonStatusBarPane&) = delete;
    CMFCRibbonStatusBarPane& operator=(const CMFCRibbonStatusBarPane&) = delete;

    UINT GetID() const { return m_nID; }
    const CString& GetText() const { return m_strText; }
    void SetText(LPCTSTR text);
    // The pane's width in pixels (0: as wide as its text).
    void SetWidth(int width);
    int GetWidth() const { return m_width; }
    // The text whose width the pane keeps.
    void SetAlmostLargeText(LPCTSTR text);
    void Redraw();

private:
    friend class CMFCRibbonStatusBar;
    void Apply();
    UINT m_nID;
    CString m_strText;
    CString m_strAlmostLarge;
    int m_width = 0;
    QPointer<QLabel> m_label;
};

// The status bar at the bottom of the frame: panes at the left and extended panes at the right.
class CMFCRibbonStatusBar : public CWnd
{
    DECLARE_DYNAMIC(CMFCRibbonStatusBar)

public:
    CMFCRibbonStatusBar();
    ~CMFCRibbonStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_STATUS_BAR);
    // The bar takes ownership of the pane.
    void AddElement(CMFCRibbonStatusBarPane* pane, LPCTSTR label, BOOL visible = TRUE);
    void AddExtendedElement(CMFCRibbonStatusBarPane* pane, LPCTSTR label, BOOL visible = TRUE);
    void AddSeparator();
    CMFCRibbonStatusBarPane* FindElement(UINT id) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int GetExCount() const { return static_cast<int>(m_extended.size()); }
    CMFCRibbonStatusBarPane* GetElement(int index) const;
    CMFCRibbonStatusBarPane* GetExElement(int index) const;

private:
    void Place(CMFCRibbonStatusBarPane& pane, bool extended, bool visible);
    std::vector<std::unique_ptr<CMFCRibbonStatusBarPane>> m_panes;
    std::vector<std::unique_ptr<CMFCRibbonStatusBarPane>> m_extended;
    QHBoxLayout* m_layout = nullptr;
    int m_leftCount = 0;
};
