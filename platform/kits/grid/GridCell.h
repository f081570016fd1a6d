#pragma once

#include "platform/kits/grid/GridCellBase.h"
#include "platform/kits/grid/ImplGridCellBasics.h"

namespace lib::mfcgridctrl
{

// The grid's ordinary cell: text edited in place in an edit field over the cell.
class CGridCell : public CImplGridCellBasics<CGridCellBase>
{
    DECLARE_DYNCREATE(CGridCell)

public:
    CGridCell() = default;

    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
    void EndEdit() override;
    void OnEndEdit() override;
};

} // namespace lib::mfcgridctrl
