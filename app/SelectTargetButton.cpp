/*
 * Lets a grid cell choose a measurement node through a picker dialog. The virtual
 * GetTargetNodeType decides which type is asked for, so the temperature cell reuses the whole
 * click handling.
 */
#include "app/SelectTargetButton.h"

#include "app/DlgGetNode.h"
#include "model/MeasurementNode.h"
#include "platform/kits/grid/GridCtrl.h"

IMPLEMENT_DYNCREATE(CSelectTargetButton, lib::mfcgridctrl::CGridCellButton)
IMPLEMENT_DYNCREATE(CSelectTemperatureTargetButton, CSelectTargetButton)

int CSelectTargetButton::OnClickButton(CPoint point)
{
    CGridCellButton::OnClickButton(point);
    CDlgGetNode picker(GetGrid());
    picker.m_wantedType = GetTargetNodeType();
    picker.m_title = u"Select target measurement";
    // Cancelling, or OK without a selection, keeps the former node.
    if (picker.DoModal() == IDOK && picker.m_selectedNode != nullptr)
    {
        SetNode(picker.m_selectedNode);
        InvalidateCell();
    }
    return 0;
}

CString CSelectTargetButton::GetButtonText() const
{
    return u"...";
}

void CSelectTargetButton::SetNode(CMeasurementNode* node)
{
    m_pNode = node;
    SetText(node != nullptr ? node->GetName().GetString() : u"");
    // The cell data mirrors m_pNode, so both must change together, through this method.
    SetData(reinterpret_cast<LPARAM>(node));
}

int CSelectTargetButton::GetTargetNodeType() const
{
    return NODE_VIBRATION;
}

int CSelectTemperatureTargetButton::GetTargetNodeType() const
{
    return NODE_TEMPERATURE;
}
