/*
 * Adds rows one at a time to the grid and gives derived classes hooks for set-up and for later
 * rows. Creation runs OnSetup first and sets m_bCreated afterwards; OnRowAdded passes a row on to
 * OnRowAppended only once that flag is set.
 */
#include "gui/lib/grid/GridCtrlEx.h"

#include "gui/lib/gui/VisualManagerEx.h"

namespace lib::gui
{

IMPLEMENT_DYNCREATE(CGridCtrlEx, lib::mfcgridctrl::CGridCtrl)

namespace
{
constexpr int kFirstRowHeight = 20;
} // namespace

BEGIN_MESSAGE_MAP(CGridCtrlEx, lib::mfcgridctrl::CGridCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

int CGridCtrlEx::OnCreate(LPCREATESTRUCT cs)
{
    if (lib::mfcgridctrl::CGridCtrl::OnCreate(cs) == -1)
    {
        return -1;
    }
    // Drawing is held back while OnSetup fills the grid. Rows added there don't reach
    // OnRowAppended, as m_bCreated is still false.
    LockWindowUpdate();
    OnSetup();
    m_bCreated = true;
    UnlockWindowUpdate();
    return 0;
}

void CGridCtrlEx::OnDestroy()
{
    // The items go while the grid's window still exists, before the base class handles the
    // destruction.
    DeleteAllItems();
    lib::mfcgridctrl::CGridCtrl::OnDestroy();
}

void CGridCtrlEx::OnSetup() {}
void CGridCtrlEx::OnRowAppended(int) {}

void CGridCtrlEx::OnRowAdded(int row)
{
    if (m_bCreated)
    {
        OnRowAppended(row);
    }
}

int CGridCtrlEx::AppendNumberedRow()
{
    return Append(true);
}

int CGridCtrlEx::AppendRow()
{
    return Append(false);
}

int CGridCtrlEx::Append(bool numbered)
{
    // The old row count is the index of the new row.
    const int row = GetRowCount();
    if (!SetRowCount(row + 1))
    {
        return -1;
    }
    if (row == 0)
    {
        SetRowHeight(row, kFirstRowHeight);
    }
    else if (const int height = GetRowHeight(row - 1); height >= 0)
    {
        SetRowHeight(row, height);
    }
    ResetScrollBars();
    if (numbered && GetFixedColumnCount() > 0)
    {
        CString number;
        // The number is the row's index, padded to two places: row 3 shows " 3", row 12 shows
        // "12".
        number.Format(u"%2d", row);
        SetItemText(row, 0, number);
    }
    for (int col = 0; col < GetColumnCount(); ++col)
    {
        if (!IsCellFixed(row, col))
        {
            SetItemFormat(row, col, DT_SINGLELINE);
        }
    }
    return row;
}

void CGridCtrlEx::FillPageButton(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed)
{
    CVisualManagerEx manager;
    COLORREF textColour = 0;
    manager.FillPageButton(dc, rect, highlighted, pressed, textColour);
}

} // namespace lib::gui
