#pragma once

#include "gui/lib/grid/GridCellButton.h"

class CMeasurementNode;

// The import grid's target cell: the measurement a reading is filed under, picked from the project's
// vibration measurements. The node is not counted; the grid lives only while the wizard runs modally.
class CSelectTargetButton : public lib::mfcgridctrl::CGridCellButton
{
    DECLARE_DYNCREATE(CSelectTargetButton)
public:
    CSelectTargetButton() = default;

    int OnClickButton(CPoint point) override;
    CString GetButtonText() const override;
    // Shows the node's name (nothing for none) and keeps it as the cell's data.
    void SetNode(CMeasurementNode* node);
    [[nodiscard]] CMeasurementNode* GetNode() const { return m_pNode; }
    // The node type the picker offers.
    [[nodiscard]] virtual int GetTargetNodeType() const;

protected:
    CMeasurementNode* m_pNode = nullptr;
};

// The same for temperature measurements.
class CSelectTemperatureTargetButton : public CSelectTargetButton
{
    DECLARE_DYNCREATE(CSelectTemperatureTargetButton)
public:
    CSelectTemperatureTargetButton() = default;

    [[nodiscard]] int GetTargetNodeType() const override;
};
