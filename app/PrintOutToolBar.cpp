/*
 * Lays out two push buttons on a child window, passes their clicks on to the owner window and sets
 * their enabled state from a command target's update handlers.
 */
#include "app/PrintOutToolBar.h"

#include "app/Resource.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowStyles.h"

namespace
{

constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 30;
constexpr int kMargin = 5;
constexpr int kSeparator = 8;

} // namespace

IMPLEMENT_DYNAMIC(CPrintOutToolBar, CWnd)

CPrintOutToolBar::CPrintOutToolBar() = default;

CPrintOutToolBar::~CPrintOutToolBar() = default;

BOOL CPrintOutToolBar::CreateBar(CWnd* owner)
{
    // Only the child and visible bits of kStyle reach this plain window. It starts with no size,
    // so the owner has to place it.
    if (owner == nullptr ||
        !Create(nullptr, u"", kStyle & (WS_CHILD | WS_VISIBLE), CRect(0, 0, 0, 0), owner, kWindowId))
        return FALSE;
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    int x = kMargin;
    if (!m_print.Create(u"Print", style, CRect(x, kMargin, x + kButtonWidth, kMargin + kButtonHeight), this,
                        ID_PRINTOUT_PRINT))
        return FALSE;
    // The second button starts at 5 + 90 + 8 = 103 and ends at 193.
    x += kButtonWidth + kSeparator;
    return m_pdf.Create(u"Export PDF", style, CRect(x, kMargin, x + kButtonWidth, kMargin + kButtonHeight),
                        this, ID_EXPORT_PDF);
}

void CPrintOutToolBar::UpdateButtons(CCmdTarget* target)
{
    if (target == nullptr)
        return;
    for (CButton* button : {&m_print, &m_pdf})
    {
        if (button->GetSafeHwnd() == nullptr)
            continue;
        // FALSE keeps DoUpdate from disabling a command merely because it has no handler.
        CCmdUI state;
        state.m_nID = static_cast<UINT>(button->GetDlgCtrlID());
        state.DoUpdate(target, FALSE);
        button->EnableWindow(state.m_bEnabled);
    }
}

BOOL CPrintOutToolBar::OnCommand(WPARAM wParam, LPARAM)
{
    CWnd* owner = GetOwner();
    if (owner == nullptr)
        return FALSE;
    // A zero notification code and handle make the click look like a menu command.
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), 0);
    return TRUE;
}
