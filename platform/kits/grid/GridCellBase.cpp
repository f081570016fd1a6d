/*
 * Draws and measures a grid cell and supplies the defaults that cell classes override. Draw works
 * through one rectangle in steps: background and focus frame, the border of fixed cells, margin,
 * image, sort arrow, then text; several steps narrow the rectangle for the next. Properties are
 * read through virtual getters and not stored here, while the grid supplies grid lines, images,
 * sort column and focus cell.
 */
#include "platform/kits/grid/GridCellBase.h"

#include "platform/kits/grid/GridCtrl.h"
#include "platform/ui/GlobalData.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/SysColor.h"

#include <algorithm>
#include <optional>

namespace lib::mfcgridctrl
{

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

namespace
{

// Whether a fixed cell shares its row or column with the focus cell the grid tracks.
bool InFocusLine(const CGridCtrl& grid, int row, int col)
{
    const CCellID focus = grid.GetFocusCell();
    return grid.GetTrackFocusCell() && grid.IsValid(focus.row, focus.col) &&
           (focus.row == row || focus.col == col);
}

// The text extent of a cell measured on dc, or on a device context of the grid without one.
CSize MeasureText(const CGridCellBase& cell, LPCTSTR text, CDC* dc)
{
    std::optional<CClientDC> own;
    CGridCtrl* grid = cell.GetGrid();
    if (dc == nullptr)
    {
        if (grid == nullptr || grid->m_hWnd == nullptr)
        {
            return {};
        }
        own.emplace(grid);
        dc = &*own;
    }
    CFont* old = dc->SelectObject(cell.GetFontObject());
    // Empty text is measured as one space, so an empty cell still gets the height of a text line.
    const CString measured = text != nullptr && *text != 0 ? CString(text) : CString(u" ");
    const CSize size = dc->GetTextExtent(measured);
    dc->SelectObject(old);
    return size;
}

} // namespace

void CGridCellBase::SetCoords(int, int) {}

// The cell's own fixed-row and fixed-column bits choose the default cell, so the state must be set
// first.
CGridCellBase* CGridCellBase::GetDefaultCell() const
{
    const CGridCtrl* grid = GetGrid();
    return grid != nullptr ? grid->GetDefaultCell(IsFixedRow(), IsFixedCol()) : nullptr;
}

// Grid and coordinates are not copied; the grid sets these itself when it replaces a cell.
void CGridCellBase::CopyFrom(const CGridCellBase& cell)
{
    SetText(cell.GetText());
    SetData(cell.GetData());
    SetState(cell.GetState());
    SetFormat(cell.GetFormat());
    SetImage(cell.GetImage());
    SetTextClr(cell.GetTextClr());
    SetBackClr(cell.GetBackClr());
    SetFont(cell.GetFont());
    SetMargin(cell.GetMargin());
}

BOOL CGridCellBase::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd)
{
    CGridCtrl* grid = GetGrid();
    const CGridCellBase* defaultCell = GetDefaultCell();
    if (grid == nullptr || dc == nullptr || rect.Width() <= 0 || rect.Height() <= 0 || defaultCell == nullptr)
    {
        return FALSE;
    }
    const AFX_GLOBAL_DATA& global = afxGlobalData;
    // The saved state is restored at the end, which undoes the font, text colour and background
    // mode set on the way; the early return above comes before the save, so the two stay paired.
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);

    COLORREF textColour = GetTextClr() == CLR_DEFAULT ? defaultCell->GetTextClr() : GetTextClr();
    COLORREF backColour = GetBackClr();
    if (backColour == CLR_DEFAULT)
    {
        backColour = IsFixed() ? global.clrWindow : global.clrBarWindow;
    }
    else
    {
        // OnDraw passes FALSE because the grid's background is already painted; a cell with its
        // own colour must still paint over it.
        eraseBkgnd = TRUE;
    }
    const bool gridLines = grid->GetGridLines() != GVL_NONE;
    const bool focusLine = IsFixed() && InFocusLine(*grid, row, col);

    if (IsFocused() || IsDropHighlighted())
    {
        if (IsSelected())
        {
            backColour = global.clrHilite;
            textColour = global.clrTextHilite;
            eraseBkgnd = TRUE;
        }
        // Right and bottom lie on the grid lines and filling leaves out those edges, so one pixel
        // is added: a cell 100 wide at 0 arrives with right 99 and is filled up to pixel 99. With
        // grid lines the pixel is taken back before the frame is drawn, otherwise after it.
        rect.right++;
        rect.bottom++;
        if (eraseBkgnd)
        {
            CBrush brush;
            if (brush.CreateSolidBrush(backColour))
            {
                dc->FillRect(&rect, &brush);
            }
        }
        if (gridLines)
        {
            rect.right--;
            rect.bottom--;
        }
        if (grid->GetFrameFocusCell())
        {
            CBrush frame;
            if (frame.CreateSolidBrush(textColour))
            {
                dc->FrameRect(&rect, &frame);
            }
        }
        dc->SetTextColor(textColour);
        if (!gridLines)
        {
            rect.right--;
            rect.bottom--;
        }
    }
    else if (IsSelected())
    {
        rect.right++;
        rect.bottom++;
        dc->FillSolidRect(&rect, global.clrHilite);
        dc->SetTextColor(global.clrTextHilite);
    }
    else
    {
        if (eraseBkgnd)
        {
            if (IsFixed())
            {
                grid->FillPageButton(dc, rect, focusLine, FALSE);
            }
            else
            {
                CBrush brush;
                if (brush.CreateSolidBrush(backColour))
                {
                    dc->FillRect(&rect, &brush);
                }
            }
        }
        dc->SetTextColor(textColour);
    }

    if (IsFixed() && gridLines)
    {
        if (focusLine)
        {
            rect.left--;
            rect.right--;
            rect.DeflateRect(1, 1);
        }
        else
        {
            // Moved one pixel up and left, the border falls on the last pixel of the neighbours: a
            // cell starting at 100 draws its left line at 99, where the cell before it ends. The
            // deflation below brings left and top back.
            rect.left--;
            rect.top--;
            CPen pen(PS_SOLID, 1, global.clrBarShadow);
            CPen* oldPen = dc->SelectObject(&pen);
            dc->MoveTo(rect.right, rect.top);
            dc->LineTo(rect.left, rect.top);
            dc->LineTo(rect.left, rect.bottom);
            dc->LineTo(rect.right, rect.bottom);
            if (IsFixedCol())
            {
                dc->LineTo(rect.right, rect.top);
            }
            dc->SelectObject(oldPen);
            rect.DeflateRect(1, 1);
        }
    }

    if (!dc->IsPrinting())
    {
        dc->SelectObject(GetFontObject());
    }
    const int margin = static_cast<int>(GetMargin());
    rect.DeflateRect(margin, margin);
    rect.right++;
    rect.bottom++;

    CImageList* images = grid->GetImageList();
    if (images != nullptr && GetImage() >= 0)
    {
        int width = 0;
        int height = 0;
        if (images->GetIconSize(&width, &height) && rect.left + width <= rect.right &&
            rect.top + height <= rect.bottom)
        {
            images->Draw(dc, GetImage(), rect.TopLeft(), ILD_NORMAL);
        }
    }
    if (row == 0 && col == grid->GetSortColumn())
    {
        // The rectangle goes in by reference and normally comes back without the arrow's space, so
        // text does not run under it.
        DrawSortArrow(dc, rect);
    }

    GetTextRect(&rect);
    rect.right++;
    rect.bottom++;
    DrawCellText(dc, rect);
    dc->RestoreDC(saved);
    return TRUE;
}

void CGridCellBase::DrawSortArrow(CDC* dc, CRect& rect) const
{
    const CGridCtrl* grid = GetGrid();
    // The arrow is sized by the current font and the cell: text 16 high in a rectangle 20 high
    // gives a side of 12. It then starts 14 left of the right edge, and 16 pixels are taken from
    // the text.
    const int side = std::min(dc->GetTextExtent(CString(u"M")).cy - 4, rect.Height() - 4);
    if (side <= 0 || rect.Width() < side + 4)
    {
        return;
    }
    const int offset = 2;
    const int left = rect.right - side - offset;
    const int top = rect.top + (rect.Height() - side) / 2;
    const int middle = left + side / 2;
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    CPen* old = dc->SelectObject(&light);
    if (grid->GetSortAscending())
    {
        dc->MoveTo(middle, top);
        dc->LineTo(left + side, top + side);
        dc->LineTo(left, top + side);
        dc->SelectObject(&shadow);
        dc->LineTo(middle, top);
    }
    else
    {
        dc->MoveTo(left + side, top);
        dc->LineTo(middle, top + side);
        dc->SelectObject(&shadow);
        dc->MoveTo(left, top);
        dc->LineTo(left + side, top);
        dc->MoveTo(left, top);
        dc->LineTo(middle, top + side);
    }
    dc->SelectObject(old);
    LOGFONTW font{};
    CFont* current = GetFontObject();
    // An escapement of 900 is text turned by 90 degrees; such a cell keeps its full width for the
    // text.
    const bool vertical = current != nullptr && current->GetLogFont(&font) != 0 && font.lfEscapement == 900;
    if (!vertical)
    {
        rect.right -= side + 2 * offset;
    }
}

void CGridCellBase::DrawCellText(CDC* dc, CRect rect)
{
    dc->DrawText(GetText(), -1, &rect, GetFormat() | DT_NOPREFIX);
}

BOOL CGridCellBase::GetTextRect(LPRECT rect)
{
    const CGridCtrl* grid = GetGrid();
    CImageList* images = grid != nullptr ? grid->GetImageList() : nullptr;
    int width = 0;
    int height = 0;
    if (images != nullptr && GetImage() >= 0 && images->GetIconSize(&width, &height))
    {
        // GetCellExtent reserves the same image width plus one margin; the two must agree, or a
        // cell sized to its content would cut its text.
        rect->left += width + static_cast<int>(GetMargin());
    }
    return TRUE;
}

CSize CGridCellBase::GetTextExtent(LPCTSTR text, CDC* dc)
{
    CSize size = MeasureText(*this, text, dc);
    const int margins = 2 * static_cast<int>(GetMargin());
    size.cx += margins;
    size.cy += margins;
    return size;
}

CSize CGridCellBase::GetCellExtent(CDC* dc)
{
    // With text 40 by 14, margin 2 and an image 16 by 16, the text gives 44 by 18, the image adds
    // 18 to the width, and the height becomes the larger of 18 and 20: 62 by 20.
    CSize size = GetTextExtent(GetText(), dc);
    const CGridCtrl* grid = GetGrid();
    CImageList* images = grid != nullptr ? grid->GetImageList() : nullptr;
    int width = 0;
    int height = 0;
    if (images != nullptr && GetImage() >= 0 && images->GetIconSize(&width, &height))
    {
        size.cx += width + static_cast<int>(GetMargin());
        size.cy = std::max<int>(size.cy, height + 2 * static_cast<int>(GetMargin()));
    }
    return size;
}

// Refusing is the default: a cell class becomes editable by overriding this, and EditCell undoes
// its preparations on FALSE.
BOOL CGridCellBase::Edit(int, int, CRect, CPoint, UINT, UINT)
{
    return FALSE;
}

// An override that returns FALSE makes the grid's EndEditing keep the old text; the editing ends
// all the same.
BOOL CGridCellBase::ValidateEdit(LPCTSTR)
{
    return TRUE;
}

void CGridCellBase::EndEdit() {}
void CGridCellBase::OnEndEdit() {}
void CGridCellBase::OnMouseEnter() {}
void CGridCellBase::OnMouseOver(CPoint) {}
void CGridCellBase::OnMouseLeave() {}
void CGridCellBase::OnClick(CPoint) {}
void CGridCellBase::OnClickDown(CPoint) {}
void CGridCellBase::OnRClick(CPoint) {}
void CGridCellBase::OnDblClick(CPoint) {}

} // namespace lib::mfcgridctrl
