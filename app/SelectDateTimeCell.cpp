/*
 * Edits a grid cell's time through a dialog: a click hands the cell's time to the picker, and the
 * cell takes the picked time back only on OK.
 */
#include "app/SelectDateTimeCell.h"

#include "app/DlgPickTimestamp.h"
#include "platform/kits/grid/GridCtrl.h"

IMPLEMENT_DYNCREATE(CSelectDateTimeCell, lib::mfcgridctrl::CGridCellDateTime)

CSelectDateTimeCell::CSelectDateTimeCell()
{
    m_value = COleDateTime::GetCurrentTime();
}

int CSelectDateTimeCell::OnClickButton(CPoint point)
{
    CGridCellDateTime::OnClickButton(point);
    CDlgPickTimestamp picker(GetGrid());
    picker.m_timestamp = GetTime();
    if (picker.DoModal() == IDOK)
        SetTime(picker.m_timestamp);
    return 0;
}

CString CSelectDateTimeCell::GetButtonText() const
{
    return u"...";
}
