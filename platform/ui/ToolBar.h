#pragma once

#include "platform/ui/FrameWnd.h"
#include "platform/ui/ToolBarImages.h"
#include "platform/ui/Wnd.h"

#include <QPointer>
#include <QToolButton>

#include <vector>

// A button id that stands for a gap between groups of buttons.
constexpr UINT ID_SEPARATOR = 0;
// The id of a frame's first bar.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD AFX_DEFAULT_TOOLBAR_STYLE =
    WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY;

// A row of image buttons, a child window of its owner. A click sends the owner WM_COMMAND with the
// button's id; the idle pass asks the owner's frame, through the command route, whether each button is
// enabled and checked.
class CMFCToolBar : public CWnd
{
    DECLARE_DYNAMIC(CMFCToolBar)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr int kSeparatorWidth = 8;

    CMFCToolBar();
    ~CMFCToolBar() override;

    BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT, DWORD style = AFX_DEFAULT_TOOLBAR_STYLE,
                  CRect borders = CRect(1, 1, 1, 1), UINT id = AFX_IDW_TOOLBAR);
    // The button images: a strip of equal images side by side, one per button that is no separator.
    [[nodiscard]] BOOL LoadBitmap(UINT bitmapId);
    // The buttons in order; ID_SEPARATOR makes a gap. Images are given out in order.
    [[nodiscard]] BOOL SetButtons(const UINT* ids, int count);
    // Sizes of a button and of its image; the default is 23 x 22 with 16 x 15 images.
    void SetSizes(CSize button, CSize image);

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_buttons.size()); }
    [[nodiscard]] UINT GetItemID(int index) const;
    [[nodiscard]] int CommandToIndex(UINT id) const;
    [[nodiscard]] CRect GetItemRect(int index) const;
    [[nodiscard]] bool IsButtonEnabled(int index) const;
    [[nodiscard]] bool IsButtonChecked(int index) const;
    [[nodiscard]] CSize GetButtonSize() const { return m_buttonSize; }
    [[nodiscard]] const CMFCToolBarImages& GetImages() const { return m_images; }

    // The button states from the frame's command route.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);

protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);

private:
    struct SButton
    {
        UINT id = ID_SEPARATOR;
        int image = -1;
        bool enabled = true;
        bool checked = false;
        QPointer<QToolButton> widget; // owned by the window
    };
    void RebuildButtons();
    void LayoutButtons();
    void SendCommand(UINT id) const;
    [[nodiscard]] CFrameWnd* GetCommandTarget() const;

    std::vector<SButton> m_buttons;
    CMFCToolBarImages m_images;
    CSize m_buttonSize{23, 22};
    CSize m_imageSize{16, 15};
};
