/*
 * Starts and ends the in-place editing of a text cell: the grid creates and owns the edit field,
 * the cell keeps a pointer and a flag, and OnEndEdit, called back by the grid, clears both.
 */
#include "platform/kits/grid/GridCell.h"

#include "platform/kits/grid/GridCtrl.h"

namespace lib::mfcgridctrl
{

IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)

BOOL CGridCell::Edit(int, int, CRect rect, CPoint, UINT id, UINT)
{
    if (m_bEditing)
    {
        return TRUE;
    }
    if (m_pGrid == nullptr)
    {
        return FALSE;
    }
    CEdit* edit = m_pGrid->CreateInPlaceEdit(rect, GetText(), id);
    if (edit == nullptr)
    {
        return FALSE;
    }
    m_bEditing = TRUE;
    m_pEditWnd = edit;
    return TRUE;
}

void CGridCell::EndEdit()
{
    if (m_bEditing && m_pGrid != nullptr)
    {
        m_pGrid->EndEditing();
    }
}

void CGridCell::OnEndEdit()
{
    m_bEditing = FALSE;
    m_pEditWnd = nullptr;
}

} // namespace lib::mfcgridctrl
