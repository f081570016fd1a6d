#pragma once

#include "platform/base/String.h"
#include "platform/kits/grid/GridCell.h"

namespace lib::mfcgridctrl
{

// Sent to the grid's parent when the button of a button cell is clicked (NM_GRIDVIEW with the cell).
constexpr UINT GVN_BUTTONCLICK = static_cast<UINT>(-25);

// A cell with a small push button at its right edge: the square of the cell's height.
class CGridCellButton : public CGridCell
{
    DECLARE_DYNCREATE(CGridCellButton)

public:
    CGridCellButton() = default;

    BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE) override;
    BOOL GetTextRect(LPRECT rect) override;
    CSize GetCellExtent(CDC* dc) override;
    void OnMouseOver(CPoint point) override;
    void OnMouseLeave() override;
    void OnClickDown(CPoint point) override;
    void OnClick(CPoint point) override;

    // point in grid client coordinates. Tells the grid's parent with GVN_BUTTONCLICK; returns 0.
    virtual int OnClickButton(CPoint point);
    virtual CString GetButtonText() const;
    virtual void GetButtonRect(CRect& rect) const;

    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsHot() const { return m_bHot; }
    // The rectangle of the last Draw, in grid client coordinates.
    const CRect& GetCellRect() const { return m_rect; }

protected:
    void InvalidateCell() const;

    BOOL m_bPressed = FALSE;
    BOOL m_bHot = FALSE;
    CRect m_rect{0, 0, 0, 0};

private:
    // Whether a press at this cell-relative point works the button: an editable grid, a cell that is
    // not read-only and a point on the button.
    bool CanPress(CPoint point) const;
};

} // namespace lib::mfcgridctrl
