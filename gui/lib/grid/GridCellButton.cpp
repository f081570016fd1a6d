/*
 * Draws a push button at the right edge of a grid cell and tracks its hot and pressed state. Draw
 * records the cell's rectangle, and the mouse handlers depend on it: they get cell-relative
 * points, add its top-left corner and test the result against the button. State changes invalidate
 * the cell so that the next paint shows them. A click that passes CanPress ends in OnClickButton,
 * which notifies the grid's parent.
 */
#include "gui/lib/grid/GridCellButton.h"

#include "gui/lib/gui/VisualManagerEx.h"
#include "platform/kits/grid/GridCtrl.h"
#include "platform/ui/GlobalData.h"

#include <algorithm>

namespace lib::mfcgridctrl
{

IMPLEMENT_DYNCREATE(CGridCellButton, CGridCell)

BOOL CGridCellButton::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd)
{
    // Stored even without a device context, since hit testing and invalidation work from the last
    // rectangle given here.
    m_rect = rect;
    if (dc == nullptr)
    {
        return FALSE;
    }
    CRect button;
    GetButtonRect(button);
    button.InflateRect(1, 1);
    lib::gui::CVisualManagerEx manager;
    COLORREF textColour = dc->GetTextColor();
    manager.FillPageButton(dc, button, m_bHot, m_bPressed, textColour);

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(textColour);
    CFont* oldFont = dc->SelectObject(&afxGlobalData.fontRegular);
    dc->DrawText(GetButtonText(), &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);

    CRect cell = rect;
    // The base class draws only what lies left of the button. A cell from 0 to 100, 20 high, has
    // its button at 80, inflated to 79, so the text part ends at 79.
    cell.right = button.left;
    return CGridCell::Draw(dc, row, col, cell, eraseBkgnd);
}

BOOL CGridCellButton::GetTextRect(LPRECT rect)
{
    const BOOL result = CGridCell::GetTextRect(rect);
    // Takes off the button's width, which equals the cell's height, so that the text stays clear
    // of it.
    rect->right -= rect->bottom - rect->top;
    return result;
}

CSize CGridCellButton::GetCellExtent(CDC* dc)
{
    CSize size = CGridCell::GetCellExtent(dc);
    // With a margin of 3 and a scroll bar arrow 17 wide, this adds 23 to the width and makes the
    // cell at least 23 high.
    const int extra = 2 * static_cast<int>(GetMargin()) + GetSystemMetrics(SM_CXHSCROLL);
    size.cx += extra;
    size.cy = std::max<int>(size.cy, extra);
    return size;
}

void CGridCellButton::GetButtonRect(CRect& rect) const
{
    rect = m_rect;
    rect.left = rect.right - rect.Height();
}

CString CGridCellButton::GetButtonText() const
{
    return CString();
}

void CGridCellButton::InvalidateCell() const
{
    CGridCtrl* grid = GetGrid();
    // The rectangle is empty until the first Draw, so there is nothing to repaint yet.
    if (grid == nullptr || grid->m_hWnd == nullptr || m_rect.IsRectEmpty())
    {
        return;
    }
    CRect rect = m_rect;
    // The button is drawn one pixel beyond the cell, so the area grows by one to the right and
    // below.
    rect.right++;
    rect.bottom++;
    grid->InvalidateRect(&rect, TRUE);
}

bool CGridCellButton::CanPress(CPoint point) const
{
    const CGridCtrl* grid = GetGrid();
    if (grid == nullptr || !grid->IsEditable())
    {
        return false;
    }
    const CPoint at = point + m_rect.TopLeft();
    const CCellID id = grid->GetCellFromPt(at);
    const CGridCellBase* cell = grid->GetCell(id.row, id.col);
    if (cell == nullptr || cell->IsReadOnly())
    {
        return false;
    }
    CRect button;
    GetButtonRect(button);
    return button.PtInRect(at);
}

void CGridCellButton::OnMouseOver(CPoint point)
{
    CRect button;
    GetButtonRect(button);
    // Hovering ignores whether the cell can be edited; only presses and clicks go through
    // CanPress.
    m_bHot = button.PtInRect(point + m_rect.TopLeft()) ? TRUE : FALSE;
    InvalidateCell();
}

void CGridCellButton::OnMouseLeave()
{
    if (m_bHot)
    {
        InvalidateCell();
    }
    m_bPressed = FALSE;
    m_bHot = FALSE;
}

void CGridCellButton::OnClickDown(CPoint point)
{
    if (CanPress(point))
    {
        m_bPressed = TRUE;
        InvalidateCell();
    }
}

void CGridCellButton::OnClick(CPoint point)
{
    if (CanPress(point))
    {
        OnClickButton(point + m_rect.TopLeft());
    }
}

int CGridCellButton::OnClickButton(CPoint point)
{
    if (m_bPressed)
    {
        // Released before the parent hears of the click: SendMessageToParent returns only when the
        // handler is done, and a repaint during it should show the button up.
        m_bPressed = FALSE;
        InvalidateCell();
    }
    if (const CGridCtrl* grid = GetGrid())
    {
        const CCellID id = grid->GetCellFromPt(point);
        grid->SendMessageToParent(id.row, id.col, static_cast<int>(GVN_BUTTONCLICK));
    }
    // Cleared again because mouse messages handled while the parent was busy may have set the
    // state anew.
    m_bPressed = FALSE;
    m_bHot = FALSE;
    InvalidateCell();
    return 0;
}

} // namespace lib::mfcgridctrl
