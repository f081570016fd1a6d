#pragma once

#include "gui/lib/grid/GridCellDateTime.h"

// The import grid's timestamp cell: its button opens the timestamp picker. A new cell holds the current
// time.
class CSelectDateTimeCell : public lib::mfcgridctrl::CGridCellDateTime
{
    DECLARE_DYNCREATE(CSelectDateTimeCell)
public:
    CSelectDateTimeCell();

    int OnClickButton(CPoint point) override;
    CString GetButtonText() const override;
};
