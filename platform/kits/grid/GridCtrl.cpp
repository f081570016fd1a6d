/*
 * Implements the grid window, which holds the rows of cells, their heights and widths, four
 * default cells, two scroll bars and at most one in-place edit. Changed row or column counts and
 * window sizes go through ResetScrollBars and Refresh; painting then erases in EraseBkgnd and
 * draws cells and lines in OnDraw. Scroll positions count whole rows and columns after the fixed
 * ones, and the geometry methods turn them into pixels. Mouse input is mapped to a cell and passed
 * on in cell coordinates. Editing runs from EditCell to EndEditing; scrolling and changing the row
 * or column count end it first.
 */
#include "platform/kits/grid/GridCtrl.h"

#include "platform/kits/grid/GridCell.h"
#include "platform/ui/GlobalData.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/VisualManager.h"

#include <algorithm>
#include <numeric>

namespace lib::mfcgridctrl
{

IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

namespace
{

// Posted by the grid to itself when the in-place edit is to end: wParam the edit session shifted left by
// one, its low bit set for a cancel; lParam 1 when a key ended it.
constexpr UINT WM_GRID_ENDEDIT = WM_APP + 0x0A10;
constexpr UINT kVertBarId = 1;
constexpr UINT kHorzBarId = 2;
constexpr DWORD kPlaceBits = GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL;
constexpr int kWheelRows = 3;

// Normal cell 0, fixed row 1, fixed column 2, corner 3. The constructor fills the array with the
// same bits, so both must change together.
int DefaultCellIndex(BOOL fixedRow, BOOL fixedCol)
{
    return (fixedRow ? 1 : 0) + (fixedCol ? 2 : 0);
}

DWORD PlaceBits(bool fixedRow, bool fixedCol)
{
    DWORD bits = 0;
    if (fixedRow || fixedCol)
    {
        bits |= GVIS_FIXED;
    }
    if (fixedRow)
    {
        bits |= GVIS_FIXEDROW;
    }
    if (fixedCol)
    {
        bits |= GVIS_FIXEDCOL;
    }
    return bits;
}

void FillWithBrush(CDC* dc, const CRect& rect, COLORREF colour)
{
    // EraseBkgnd cuts rectangles to the clip box and can produce inverted ones; these count as
    // empty and are skipped.
    if (rect.IsRectEmpty())
    {
        return;
    }
    CBrush brush;
    if (brush.CreateSolidBrush(colour))
    {
        dc->FillRect(&rect, &brush);
    }
}

// The first index from which the sizes up to the end fit into the space.
int LastScrollPosition(const std::vector<int>& sizes, int first, int space)
{
    // Walks back from the end while items still fit. With sizes 20, 30, 30, 30, first 1 and space
    // 70, the last two use 60 and a third would need 90, so the index stops at 2 and the scroll
    // position is 1.
    int position = static_cast<int>(sizes.size());
    int used = 0;
    while (position > first && used + sizes[static_cast<std::size_t>(position - 1)] <= space)
    {
        used += sizes[static_cast<std::size_t>(position - 1)];
        --position;
    }
    if (position == static_cast<int>(sizes.size()) && position > first)
    {
        --position; // not even the last one fits: it may still be scrolled to
    }
    return std::max(0, position - first);
}

int SumOf(const std::vector<int>& sizes, int from, int to)
{
    from = std::clamp(from, 0, static_cast<int>(sizes.size()));
    to = std::clamp(to, from, static_cast<int>(sizes.size()));
    return std::accumulate(sizes.begin() + from, sizes.begin() + to, 0);
}

} // namespace

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_MESSAGE(WM_GRID_ENDEDIT, &CGridCtrl::OnEndInPlaceEdit)
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl()
    : m_pRtcDefault(RUNTIME_CLASS(CGridCell))
    , m_crGridLineColour(RGB(192, 192, 192))
    , m_crGridBkColour(GetSysColor(COLOR_WINDOW))
{
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    // Bit 0 of the index means fixed row and bit 1 fixed column, as in DefaultCellIndex. Format
    // and margin are handed to new cells, the text colour is the fallback in Draw, and EraseBkgnd
    // uses the background colour of the normal and corner cells.
    for (int i = 0; i < 4; ++i)
    {
        auto cell = std::make_unique<CGridCell>();
        const bool fixedRow = (i & 1) != 0;
        const bool fixedCol = (i & 2) != 0;
        cell->SetGrid(this);
        cell->SetState(PlaceBits(fixedRow, fixedCol));
        cell->SetFormat(format);
        cell->SetTextClr(GetSysColor(COLOR_WINDOWTEXT));
        cell->SetBackClr(GetSysColor(fixedRow || fixedCol ? COLOR_BTNFACE : COLOR_WINDOW));
        m_defaultCells[i] = std::move(cell);
    }
}

CGridCtrl::~CGridCtrl()
{
    // The pointer is cleared before the edit is deleted, so a focus notice during the deletion
    // posts nothing. The window goes next, while the members its message handlers use still exist.
    m_inPlaceEdit.reset();
    if (m_hWnd != nullptr)
    {
        DestroyWindow();
    }
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    if (!CWnd::CreateEx(0, nullptr, u"", style, rect, parent, id))
    {
        return FALSE;
    }
    return TRUE;
}

int CGridCtrl::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
    {
        return -1;
    }
    const CRect empty(0, 0, 0, 0);
    if (!m_vertBar.Create(WS_CHILD | SBS_VERT, empty, this, kVertBarId) ||
        !m_horzBar.Create(WS_CHILD | SBS_HORZ, empty, this, kHorzBarId))
    {
        return -1;
    }
    // Rows and columns may have been set before the window existed, when ResetScrollBars could do
    // nothing, so the bars are worked out here.
    ResetScrollBars();
    return 0;
}

// Rows and columns.

CGridCtrl::CCellPtr CGridCtrl::NewCell(int row, int col)
{
    // The class can yield no object or one of another type; a CGridCell is then used, so the
    // caller gets a cell in either case.
    CCellPtr cell(dynamic_cast<CGridCellBase*>(m_pRtcDefault->CreateObject()));
    if (!cell)
    {
        cell = std::make_unique<CGridCell>();
    }
    const bool fixedRow = row < m_nFixedRows;
    const bool fixedCol = col < m_nFixedCols;
    const CGridCellBase* defaultCell = GetDefaultCell(fixedRow, fixedCol);
    cell->SetGrid(this);
    cell->SetFormat(defaultCell->GetFormat());
    cell->SetMargin(defaultCell->GetMargin());
    cell->SetState(PlaceBits(fixedRow, fixedCol));
    cell->SetCoords(row, col);
    return cell;
}

BOOL CGridCtrl::SetRowCount(int rows)
{
    if (rows < 0)
    {
        return FALSE;
    }
    const int old = GetRowCount();
    if (rows == old)
    {
        return TRUE;
    }
    // Must come before rows are removed: EndEditing writes the text into its cell and ClearHover
    // calls the cell under the mouse, so both cells must still exist.
    EndEditing();
    ClearHover();
    if (rows < old)
    {
        m_rows.resize(static_cast<std::size_t>(rows));
        m_rowHeights.resize(static_cast<std::size_t>(rows));
        m_nFixedRows = std::min(m_nFixedRows, rows);
        if (m_idCurrentCell.row >= rows)
        {
            m_idCurrentCell = CCellID();
        }
    }
    else
    {
        for (int row = old; row < rows; ++row)
        {
            auto cells = std::make_unique<CRow>();
            for (int col = 0; col < GetColumnCount(); ++col)
            {
                cells->push_back(NewCell(row, col));
            }
            m_rows.push_back(std::move(cells));
            m_rowHeights.push_back(m_nDefRowHeight);
        }
        // A second loop, so that OnRowAdded finds all new rows in place; it runs before
        // ResetScrollBars, which therefore counts heights changed there.
        for (int row = old; row < rows; ++row)
        {
            OnRowAdded(row);
        }
    }
    ResetScrollBars();
    Refresh();
    return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int cols)
{
    if (cols < 0)
    {
        return FALSE;
    }
    const int old = GetColumnCount();
    if (cols == old)
    {
        return TRUE;
    }
    EndEditing();
    ClearHover();
    m_columnWidths.resize(static_cast<std::size_t>(cols), m_nDefColumnWidth);
    for (int row = 0; row < GetRowCount(); ++row)
    {
        CRow& cells = *m_rows[static_cast<std::size_t>(row)];
        if (cols < old)
        {
            cells.resize(static_cast<std::size_t>(cols));
            continue;
        }
        for (int col = old; col < cols; ++col)
        {
            cells.push_back(NewCell(row, col));
        }
    }
    m_nFixedCols = std::min(m_nFixedCols, cols);
    if (m_idCurrentCell.col >= cols)
    {
        m_idCurrentCell = CCellID();
    }
    ResetScrollBars();
    Refresh();
    return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int fixedRows)
{
    // Asking for more fixed rows than exist adds the missing rows. They are created under the old
    // fixed count, so their place bits are put right only by UpdateFixedStates below.
    if (fixedRows < 0 || (fixedRows > GetRowCount() && !SetRowCount(fixedRows)))
    {
        return FALSE;
    }
    m_nFixedRows = fixedRows;
    // The position counts from the first row that is not fixed, so an old value would now mean
    // another row.
    m_nVScroll = 0;
    UpdateFixedStates();
    ResetScrollBars();
    Refresh();
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int fixedCols)
{
    if (fixedCols < 0 || (fixedCols > GetColumnCount() && !SetColumnCount(fixedCols)))
    {
        return FALSE;
    }
    m_nFixedCols = fixedCols;
    m_nHScroll = 0;
    UpdateFixedStates();
    ResetScrollBars();
    Refresh();
    return TRUE;
}

void CGridCtrl::UpdateFixedStates()
{
    for (int row = 0; row < GetRowCount(); ++row)
    {
        for (int col = 0; col < GetColumnCount(); ++col)
        {
            UpdateCellPlace(row, col);
        }
    }
    if (IsCellFixed(m_idCurrentCell.row, m_idCurrentCell.col))
    {
        SetFocusCell(-1, -1);
    }
}

void CGridCtrl::UpdateCellPlace(int row, int col)
{
    CGridCellBase* cell = GetCell(row, col);
    if (cell != nullptr)
    {
        // Replaces only the place bits: a state of 0x0003 in a row that becomes fixed turns into
        // 0x0033, so focus and selection stay.
        cell->SetState((cell->GetState() & ~kPlaceBits) | PlaceBits(row < m_nFixedRows, col < m_nFixedCols));
    }
}

BOOL CGridCtrl::DeleteNonFixedRows()
{
    return SetRowCount(m_nFixedRows);
}

BOOL CGridCtrl::DeleteAllItems()
{
    // Cancelled, as the text would be lost with the cell anyway; the cell still gets its
    // OnEndEdit.
    EndEditing(TRUE);
    ClearHover();
    m_rows.clear();
    m_rowHeights.clear();
    m_columnWidths.clear();
    m_nFixedRows = 0;
    m_nFixedCols = 0;
    m_idCurrentCell = CCellID();
    m_idClickDownCell = CCellID();
    m_nVScroll = 0;
    m_nHScroll = 0;
    ResetScrollBars();
    Refresh();
    return TRUE;
}

void CGridCtrl::OnRowAdded(int) {}

// Sizes.

int CGridCtrl::GetRowHeight(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rowHeights[static_cast<std::size_t>(row)] : -1;
}

BOOL CGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= GetRowCount() || height < 0)
    {
        return FALSE;
    }
    // Only the value is stored; scroll bars and picture follow when ResetScrollBars and Refresh
    // are called. A height of 0 is accepted and hides the row.
    m_rowHeights[static_cast<std::size_t>(row)] = height;
    return TRUE;
}

int CGridCtrl::GetColumnWidth(int col) const
{
    return col >= 0 && col < GetColumnCount() ? m_columnWidths[static_cast<std::size_t>(col)] : -1;
}

BOOL CGridCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= GetColumnCount() || width < 0)
    {
        return FALSE;
    }
    m_columnWidths[static_cast<std::size_t>(col)] = width;
    return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const
{
    return SumOf(m_rowHeights, 0, m_nFixedRows);
}

int CGridCtrl::GetFixedColumnWidth() const
{
    return SumOf(m_columnWidths, 0, m_nFixedCols);
}

// Cells.

BOOL CGridCtrl::IsValid(int row, int col) const
{
    return row >= 0 && row < GetRowCount() && col >= 0 && col < GetColumnCount();
}

// Positions outside the grid give null, which lets callers pass the empty CCellID for "no cell"
// without checking first.
CGridCellBase* CGridCtrl::GetCell(int row, int col) const
{
    if (!IsValid(row, col))
    {
        return nullptr;
    }
    return (*m_rows[static_cast<std::size_t>(row)])[static_cast<std::size_t>(col)].get();
}

BOOL CGridCtrl::SetCellType(int row, int col, const CRuntimeClass* cellClass)
{
    CGridCellBase* old = GetCell(row, col);
    if (old == nullptr || cellClass == nullptr || !cellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
    {
        return FALSE;
    }
    CCellPtr cell(dynamic_cast<CGridCellBase*>(cellClass->CreateObject()));
    if (!cell)
    {
        return FALSE;
    }
    // Ends while the old cell still exists, and before CopyFrom, so the edited text reaches the
    // new cell.
    if (m_idEditCell == CCellID(row, col))
    {
        EndEditing();
    }
    if (m_idHoverCell == CCellID(row, col))
    {
        // Forgotten without a leave call; the next mouse move then enters the new cell.
        m_idHoverCell = CCellID();
    }
    cell->SetGrid(this);
    cell->CopyFrom(*old);
    cell->SetCoords(row, col);
    (*m_rows[static_cast<std::size_t>(row)])[static_cast<std::size_t>(col)] = std::move(cell);
    RedrawCell(row, col);
    return TRUE;
}

BOOL CGridCtrl::SetDefaultCellType(const CRuntimeClass* cellClass)
{
    // A class without a create function, such as an abstract cell class, could not make cells.
    // Existing cells keep their type; only later ones use the new class.
    if (cellClass == nullptr || cellClass->m_pfnCreateObject == nullptr ||
        !cellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
    {
        return FALSE;
    }
    m_pRtcDefault = cellClass;
    return TRUE;
}

CGridCellBase* CGridCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const
{
    return m_defaultCells[DefaultCellIndex(fixedRow, fixedCol)].get();
}

BOOL CGridCtrl::IsCellFixed(int row, int col) const
{
    return IsValid(row, col) && (row < m_nFixedRows || col < m_nFixedCols);
}

BOOL CGridCtrl::IsCellEditable(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return m_bEditable && cell != nullptr && !IsCellFixed(row, col) && !cell->IsReadOnly();
}

BOOL CGridCtrl::SetItemText(int row, int col, LPCTSTR text)
{
    CGridCellBase* cell = GetCell(row, col);
    if (cell == nullptr)
    {
        return FALSE;
    }
    // No redraw is requested by the item setters here; callers follow with RedrawCell or Refresh.
    cell->SetText(text);
    return TRUE;
}

CString CGridCtrl::GetItemText(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell != nullptr ? CString(cell->GetText()) : CString();
}

BOOL CGridCtrl::SetItemData(int row, int col, LPARAM data)
{
    CGridCellBase* cell = GetCell(row, col);
    if (cell == nullptr)
    {
        return FALSE;
    }
    cell->SetData(data);
    return TRUE;
}

LPARAM CGridCtrl::GetItemData(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell != nullptr ? cell->GetData() : 0;
}

BOOL CGridCtrl::SetItemState(int row, int col, UINT state)
{
    CGridCellBase* cell = GetCell(row, col);
    if (cell == nullptr)
    {
        return FALSE;
    }
    cell->SetState(state);
    // The new state replaces the old one whole, so the bits that follow from the position are put
    // back: GVIS_READONLY alone, 0x0008, becomes 0x0038 in a fixed row.
    UpdateCellPlace(row, col);
    return TRUE;
}

UINT CGridCtrl::GetItemState(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell != nullptr ? cell->GetState() : 0;
}

BOOL CGridCtrl::SetItemFormat(int row, int col, UINT format)
{
    CGridCellBase* cell = GetCell(row, col);
    if (cell == nullptr)
    {
        return FALSE;
    }
    cell->SetFormat(format);
    return TRUE;
}

UINT CGridCtrl::GetItemFormat(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell != nullptr ? cell->GetFormat() : 0;
}

BOOL CGridCtrl::SetItemImage(int row, int col, int image)
{
    CGridCellBase* cell = GetCell(row, col);
    if (cell == nullptr)
    {
        return FALSE;
    }
    cell->SetImage(image);
    return TRUE;
}

BOOL CGridCtrl::SetItemBkColour(int row, int col, COLORREF colour)
{
    CGridCellBase* cell = GetCell(row, col);
    if (cell == nullptr)
    {
        return FALSE;
    }
    cell->SetBackClr(colour);
    return TRUE;
}

BOOL CGridCtrl::SetItemFgColour(int row, int col, COLORREF colour)
{
    CGridCellBase* cell = GetCell(row, col);
    if (cell == nullptr)
    {
        return FALSE;
    }
    cell->SetTextClr(colour);
    return TRUE;
}

// Focus.

CCellID CGridCtrl::SetFocusCell(int row, int col)
{
    const CCellID previous = m_idCurrentCell;
    if (CGridCellBase* old = GetCell(previous.row, previous.col))
    {
        old->SetState(old->GetState() & ~(GVIS_FOCUSED | GVIS_SELECTED));
    }
    // Cleared first, so a fixed or invalid target leaves the grid without a focus cell;
    // UpdateFixedStates relies on this when it passes -1, -1.
    m_idCurrentCell = CCellID();
    CGridCellBase* cell = GetCell(row, col);
    if (cell != nullptr && !IsCellFixed(row, col))
    {
        m_idCurrentCell = CCellID(row, col);
        cell->SetState(cell->GetState() | GVIS_FOCUSED | GVIS_SELECTED);
    }
    if (previous != m_idCurrentCell)
    {
        // The whole grid is redrawn because fixed cells in line with the focus are highlighted
        // too.
        Refresh();
    }
    return previous;
}

// Geometry.

BOOL CGridCtrl::GetCellOrigin(int row, int col, LPPOINT point) const
{
    if (!IsValid(row, col) || point == nullptr)
    {
        return FALSE;
    }
    // With one fixed column, a horizontal scroll of 2 and all widths 50, the first scrolled column
    // shown is 3. Columns 1 and 2 have no origin, and column 4 starts at 50 + 50 = 100.
    const int firstCol = m_nFixedCols + m_nHScroll;
    const int firstRow = m_nFixedRows + m_nVScroll;
    if ((col >= m_nFixedCols && col < firstCol) || (row >= m_nFixedRows && row < firstRow))
    {
        return FALSE; // scrolled out of view
    }
    point->x = col < m_nFixedCols ? SumOf(m_columnWidths, 0, col)
                                  : GetFixedColumnWidth() + SumOf(m_columnWidths, firstCol, col);
    point->y = row < m_nFixedRows ? SumOf(m_rowHeights, 0, row)
                                  : GetFixedRowHeight() + SumOf(m_rowHeights, firstRow, row);
    return TRUE;
}

BOOL CGridCtrl::GetCellRect(int row, int col, LPRECT rect) const
{
    CPoint origin;
    if (rect == nullptr || !GetCellOrigin(row, col, &origin))
    {
        return FALSE;
    }
    rect->left = origin.x;
    rect->top = origin.y;
    // Right and bottom name the last pixel of the cell, where the grid line runs, not the one
    // after it: a column 100 wide at 0 has right 99. Code that fills or invalidates the whole cell
    // adds one.
    rect->right = origin.x + GetColumnWidth(col) - 1;
    rect->bottom = origin.y + GetRowHeight(row) - 1;
    return TRUE;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL allowFixed) const
{
    // Finds the index whose span holds a coordinate, or -1 past the last one. Coordinates inside
    // the fixed part count from 0, others from the first scrolled-in item: with one fixed row of
    // 20, scroll 1, other rows of 30 and y 25, the search starts at row 2, whose span ends at 50,
    // and returns 2.
    const auto find = [](const std::vector<int>& sizes, int fixed, int scroll, int fixedSize, int at)
    {
        int edge = 0;
        int index = 0;
        if (at >= fixedSize)
        {
            edge = fixedSize;
            index = fixed + scroll;
        }
        for (; index < static_cast<int>(sizes.size()); ++index)
        {
            edge += sizes[static_cast<std::size_t>(index)];
            if (at < edge)
            {
                return index;
            }
            if (index + 1 == fixed && at >= fixedSize)
            {
                break;
            }
        }
        return -1;
    };
    if (point.x < 0 || point.y < 0)
    {
        return {};
    }
    const CCellID cell(find(m_rowHeights, m_nFixedRows, m_nVScroll, GetFixedRowHeight(), point.y),
                       find(m_columnWidths, m_nFixedCols, m_nHScroll, GetFixedColumnWidth(), point.x));
    if (!cell.IsValid() || (!allowFixed && IsCellFixed(cell.row, cell.col)))
    {
        return {};
    }
    return cell;
}

CCellID CGridCtrl::GetTopleftNonFixedCell() const
{
    // May lie past the end when only fixed rows or columns exist, so check it before using it as a
    // cell.
    return {m_nFixedRows + m_nVScroll, m_nFixedCols + m_nHScroll};
}

CRect CGridCtrl::GetCellArea() const
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd != nullptr)
    {
        GetClientRect(&client);
    }
    if (m_showVert)
    {
        client.right -= GetSystemMetrics(SM_CXVSCROLL);
    }
    if (m_showHorz)
    {
        client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    }
    return client;
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT rect) const
{
    const CRect area = GetCellArea();
    const CCellID topLeft = GetTopleftNonFixedCell();
    int bottom = GetFixedRowHeight();
    // Starting one before the first row gives an empty range when no row is shown. A row cut off
    // at the edge still counts: with 20 fixed, rows of 30 and an area 100 high, the edge goes 50,
    // 80, 110 and three rows are returned.
    int lastRow = topLeft.row - 1;
    for (int row = topLeft.row; row < GetRowCount() && bottom < area.bottom; ++row)
    {
        bottom += GetRowHeight(row);
        lastRow = row;
    }
    int right = GetFixedColumnWidth();
    int lastCol = topLeft.col - 1;
    for (int col = topLeft.col; col < GetColumnCount() && right < area.right; ++col)
    {
        right += GetColumnWidth(col);
        lastCol = col;
    }
    if (rect != nullptr)
    {
        *rect = CRect(GetFixedColumnWidth(), GetFixedRowHeight(), right, bottom);
    }
    return {topLeft.row, topLeft.col, lastRow, lastCol};
}

void CGridCtrl::ResetScrollBars()
{
    if (m_hWnd == nullptr || m_vertBar.m_hWnd == nullptr)
    {
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int rowsHeight = SumOf(m_rowHeights, m_nFixedRows, GetRowCount());
    const int colsWidth = SumOf(m_columnWidths, m_nFixedCols, GetColumnCount());
    bool vert = false;
    bool horz = false;
    // Each bar takes space from the other, so a second pass is needed. In a client area of 200 by
    // 200 with bars of 17 and nothing fixed, rows 195 high fit at first; columns 210 wide need the
    // horizontal bar, which leaves 183, and the second pass then adds the vertical bar.
    for (int pass = 0; pass < 2; ++pass)
    {
        vert = rowsHeight > client.Height() - (horz ? barHeight : 0) - GetFixedRowHeight();
        horz = colsWidth > client.Width() - (vert ? barWidth : 0) - GetFixedColumnWidth();
    }
    m_showVert = vert;
    m_showHorz = horz;
    const CRect area = GetCellArea();
    const int lastRow = LastScrollPosition(m_rowHeights, m_nFixedRows, area.Height() - GetFixedRowHeight());
    const int lastCol =
        LastScrollPosition(m_columnWidths, m_nFixedCols, area.Width() - GetFixedColumnWidth());
    // A larger window or fewer rows lower the last position; the old one is pulled back so no
    // empty space appears at the end.
    m_nVScroll = vert ? std::min(m_nVScroll, lastRow) : 0;
    m_nHScroll = horz ? std::min(m_nHScroll, lastCol) : 0;

    const auto setUp = [](CScrollBar& bar, bool show, int items, int last, int position, const CRect& place)
    {
        bar.ShowScrollBar(show);
        if (!show)
        {
            return;
        }
        bar.MoveWindow(place.left, place.top, place.Width(), place.Height());
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = std::max(items - 1, 0);
        // A scroll bar reaches at most nMax - nPage + 1. With 10 items and last 6, nMax is 9 and
        // the page 4, which gives 6, the last position.
        info.nPage = static_cast<UINT>(std::max(items - last, 1));
        info.nPos = position;
        bar.SetScrollInfo(&info);
    };
    setUp(m_vertBar, vert, GetRowCount() - m_nFixedRows, lastRow, m_nVScroll,
          CRect(area.right, 0, client.right, area.bottom));
    setUp(m_horzBar, horz, GetColumnCount() - m_nFixedCols, lastCol, m_nHScroll,
          CRect(0, area.bottom, area.right, client.bottom));
}

int CGridCtrl::ScrollTo(int bar, int position)
{
    int& current = bar == SB_VERT ? m_nVScroll : m_nHScroll;
    const CRect area = GetCellArea();
    const int last =
        bar == SB_VERT
            ? LastScrollPosition(m_rowHeights, m_nFixedRows, area.Height() - GetFixedRowHeight())
            : LastScrollPosition(m_columnWidths, m_nFixedCols, area.Width() - GetFixedColumnWidth());
    const bool shown = bar == SB_VERT ? m_showVert : m_showHorz;
    // Callers may pass negative or oversized positions, as OnVScroll does with the row count.
    position = shown ? std::clamp(position, 0, last) : 0;
    if (position != current)
    {
        // The edit field was placed for the old position and would stay behind when the cells
        // move.
        EndEditing();
        ClearHover();
        current = position;
        (bar == SB_VERT ? m_vertBar : m_horzBar).SetScrollPos(position);
        Refresh();
    }
    return current;
}

BOOL CGridCtrl::EnsureVisible(int row, int col)
{
    if (!IsValid(row, col))
    {
        return FALSE;
    }
    const CRect area = GetCellArea();
    if (row >= m_nFixedRows)
    {
        const int index = row - m_nFixedRows;
        // Starts at the current position, or at the row itself if it lies above the view, and
        // moves on until the row's bottom fits. With 20 fixed, rows of 30, height 100, scroll 0
        // and index 4, the needed height falls from 170 over 140 and 110 to 80, so position 3. A
        // row taller than the area ends up first in the view.
        int position = std::min(m_nVScroll, index);
        while (position < index &&
               GetFixedRowHeight() + SumOf(m_rowHeights, m_nFixedRows + position, row + 1) > area.Height())
        {
            ++position;
        }
        ScrollTo(SB_VERT, position);
    }
    if (col >= m_nFixedCols)
    {
        const int index = col - m_nFixedCols;
        int position = std::min(m_nHScroll, index);
        while (position < index &&
               GetFixedColumnWidth() + SumOf(m_columnWidths, m_nFixedCols + position, col + 1) > area.Width())
        {
            ++position;
        }
        ScrollTo(SB_HORZ, position);
    }
    return TRUE;
}

// Drawing.

void CGridCtrl::Refresh()
{
    if (m_hWnd != nullptr)
    {
        Invalidate();
    }
}

BOOL CGridCtrl::RedrawCell(int row, int col)
{
    return InvalidateCellRect(CCellID(row, col));
}

BOOL CGridCtrl::InvalidateCellRect(const CCellID& cell)
{
    CRect rect;
    if (m_hWnd == nullptr || !GetCellRect(cell.row, cell.col, &rect))
    {
        return FALSE;
    }
    // Includes the last pixel with the grid line. The erase flag is needed because OnDraw asks
    // cells not to paint their background.
    rect.right++;
    rect.bottom++;
    InvalidateRect(&rect, TRUE);
    return TRUE;
}

void CGridCtrl::FillPageButton(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed)
{
    COLORREF text = 0;
    CMFCVisualManager::GetInstance()->OnFillOutlookPageButton(dc, rect, highlighted, pressed, text);
}

void CGridCtrl::OnPaint()
{
    // Creating the paint context sends a pending erase message, so EraseBkgnd has run before the
    // cells are drawn.
    CPaintDC dc(this);
    OnDraw(&dc);
}

BOOL CGridCtrl::OnEraseBkgnd(CDC* dc)
{
    EraseBkgnd(dc);
    return TRUE;
}

void CGridCtrl::EraseBkgnd(CDC* dc)
{
    CRect clip;
    if (dc == nullptr || dc->GetClipBox(&clip) == RGN_ERROR || clip.IsRectEmpty())
    {
        return;
    }
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    CRect visible;
    GetVisibleNonFixedCellRange(&visible);
    const CCellID focus = m_idCurrentCell;
    const bool focusValid = IsValid(focus.row, focus.col);

    // The background is painted in parts: corner, fixed columns, fixed rows, cells, then the space
    // right of and below the last cell. Parts the clip box does not touch are skipped.
    if (clip.left < fixedWidth && clip.top < fixedHeight)
    {
        FillWithBrush(dc, CRect(clip.left, clip.top, fixedWidth, fixedHeight),
                      GetDefaultCell(TRUE, TRUE)->GetBackClr());
    }
    if (clip.left < fixedWidth && clip.top < visible.bottom)
    {
        const int top = clip.top >= fixedHeight ? clip.top : fixedHeight;
        FillPageButton(dc, CRect(clip.left, top, fixedWidth - 1, visible.bottom), FALSE, FALSE);
        if (clip.top < fixedHeight)
        {
            FillPageButton(dc, CRect(clip.left, clip.top, fixedWidth - 1, clip.top + fixedHeight), FALSE,
                           FALSE);
        }
        // Painted over the plain background to mark the focus row; a focus row scrolled out of
        // view has no rectangle and is left out.
        for (int col = 0; focusValid && col < m_nFixedCols; ++col)
        {
            CRect cell;
            if (GetCellRect(focus.row, col, &cell))
            {
                FillPageButton(dc, cell, TRUE, FALSE);
            }
        }
    }
    if (clip.top < fixedHeight && clip.right > fixedWidth && clip.left < visible.right)
    {
        FillPageButton(dc, CRect(fixedWidth - 1, clip.top, visible.right, fixedHeight), FALSE, FALSE);
        for (int row = 0; focusValid && row < m_nFixedRows; ++row)
        {
            CRect cell;
            if (GetCellRect(row, focus.col, &cell))
            {
                FillPageButton(dc, cell, TRUE, FALSE);
            }
        }
    }
    const CRect cells(std::max(fixedWidth, clip.left), std::max(fixedHeight, clip.top),
                      std::min(visible.right, clip.right), std::min(visible.bottom, clip.bottom));
    FillWithBrush(dc, cells, GetDefaultCell(FALSE, FALSE)->GetBackClr());
    const COLORREF window = afxGlobalData.clrWindow;
    if (clip.right > visible.right)
    {
        dc->FillSolidRect(CRect(std::max(clip.left, visible.right), clip.top, clip.right, clip.bottom),
                          window);
    }
    if (clip.bottom > visible.bottom)
    {
        dc->FillSolidRect(CRect(clip.left, std::max(clip.top, visible.bottom),
                                std::min(clip.right, visible.right), clip.bottom),
                          window);
    }
}

void CGridCtrl::OnDraw(CDC* dc)
{
    if (dc == nullptr)
    {
        return;
    }
    CRect visibleRect;
    const CCellRange visible = GetVisibleNonFixedCellRange(&visibleRect);
    const auto drawCell = [&](int row, int col)
    {
        CRect rect;
        CGridCellBase* cell = GetCell(row, col);
        if (cell != nullptr && GetCellRect(row, col, &rect))
        {
            cell->Draw(dc, row, col, rect, FALSE);
        }
    };
    const int lastRow = visible.GetMaxRow();
    const int lastCol = visible.GetMaxCol();
    for (int row = 0; row < m_nFixedRows; ++row)
    {
        for (int col = 0; col < m_nFixedCols; ++col)
        {
            drawCell(row, col);
        }
        for (int col = visible.GetMinCol(); col <= lastCol; ++col)
        {
            drawCell(row, col);
        }
    }
    for (int row = visible.GetMinRow(); row <= lastRow; ++row)
    {
        for (int col = 0; col < m_nFixedCols; ++col)
        {
            drawCell(row, col);
        }
        for (int col = visible.GetMinCol(); col <= lastCol; ++col)
        {
            drawCell(row, col);
        }
    }
    // The lines come last because selected cells fill their last pixel row and column too, which
    // would cover them.
    if (m_nGridLines == GVL_NONE)
    {
        return;
    }
    CPen pen(PS_SOLID, 1, m_crGridLineColour);
    CPen* old = dc->SelectObject(&pen);
    if ((m_nGridLines & GVL_HORZ) != 0)
    {
        int y = GetFixedRowHeight();
        for (int row = visible.GetMinRow(); row <= lastRow; ++row)
        {
            // Adding the height first and drawing at y - 1 puts the line on the cell's last pixel:
            // after 20 fixed and a row of 30, y is 50 and the line runs at 49, the bottom from
            // GetCellRect.
            y += GetRowHeight(row);
            dc->MoveTo(GetFixedColumnWidth(), y - 1);
            dc->LineTo(visibleRect.right, y - 1);
        }
    }
    if ((m_nGridLines & GVL_VERT) != 0)
    {
        int x = GetFixedColumnWidth();
        for (int col = visible.GetMinCol(); col <= lastCol; ++col)
        {
            x += GetColumnWidth(col);
            dc->MoveTo(x - 1, GetFixedRowHeight());
            dc->LineTo(x - 1, visibleRect.bottom);
        }
    }
    dc->SelectObject(old);
}

void CGridCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    ResetScrollBars();
    Refresh();
}

// Editing.

BOOL CGridCtrl::EditCell(int row, int col, CPoint point, UINT ch)
{
    if (!IsCellEditable(row, col))
    {
        return FALSE;
    }
    // The order matters: ending the old edit stores its text, EnsureVisible may scroll, and only
    // then does the cell's rectangle hold for the new field.
    EndEditing();
    EnsureVisible(row, col);
    SetFocusCell(row, col);
    CRect rect;
    if (!GetCellRect(row, col, &rect))
    {
        return FALSE;
    }
    // Set before Edit because CreateInPlaceEdit refuses to work without it and takes the font from
    // this cell.
    m_idEditCell = CCellID(row, col);
    if (!GetCell(row, col)->Edit(row, col, rect, point, IDC_INPLACE_CONTROL, ch))
    {
        m_idEditCell = CCellID();
        m_inPlaceEdit.reset();
        return FALSE;
    }
    return TRUE;
}

CEdit* CGridCtrl::CreateInPlaceEdit(const CRect& rect, LPCTSTR text, UINT id)
{
    if (m_hWnd == nullptr || m_inPlaceEdit != nullptr || !m_idEditCell.IsValid())
    {
        return nullptr;
    }
    auto edit = std::make_unique<CEdit>();
    const CRect place(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    if (!edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, place, this, id))
    {
        return nullptr;
    }
    if (const CGridCellBase* cell = GetCell(m_idEditCell.row, m_idEditCell.col))
    {
        edit->SetFont(cell->GetFontObject(), FALSE);
    }
    edit->SetWindowText(text);
    edit->SetSel(0, -1);
    edit->SetFocus();
    // A new number for every edit lets OnEndInPlaceEdit recognise messages still queued for an
    // earlier one.
    ++m_editSession;
    m_inPlaceEdit = std::move(edit);
    return m_inPlaceEdit.get();
}

void CGridCtrl::EndEditing(BOOL cancel)
{
    if (m_inPlaceEdit == nullptr)
    {
        return;
    }
    CString text;
    // The text is read first, while the window exists. Moving the edit out of the member before
    // destroying it makes a focus notice sent on the way find no edit, and a nested EndEditing
    // returns at once. The local owner deletes the object on return, after OnEndEdit has let the
    // cell drop its pointer.
    m_inPlaceEdit->GetWindowText(text);
    const std::unique_ptr<CEdit> edit = std::move(m_inPlaceEdit);
    const CCellID place = m_idEditCell;
    m_idEditCell = CCellID();
    edit->DestroyWindow();
    CGridCellBase* cell = GetCell(place.row, place.col);
    if (cell == nullptr)
    {
        return;
    }
    // A refused or cancelled text leaves the cell as it was, yet OnEndEdit follows in both cases,
    // as CGridCell needs it to become editable again.
    if (!cancel && cell->ValidateEdit(text))
    {
        cell->SetText(text);
        cell->SetState(cell->GetState() | GVIS_MODIFIED);
    }
    cell->OnEndEdit();
    InvalidateCellRect(place);
}

LRESULT CGridCtrl::OnEndInPlaceEdit(WPARAM wParam, LPARAM lParam)
{
    // Session 5 is posted as 10, or 11 for a cancel. If session 6 is open when it arrives, 10 >> 1
    // is 5 and the message is ignored.
    if (m_inPlaceEdit == nullptr || (wParam >> 1) != m_editSession)
    {
        return 0;
    }
    EndEditing((wParam & 1) != 0 ? TRUE : FALSE);
    if (lParam != 0)
    {
        // Only after a key does the focus return to the grid; when the edit lost it, the focus
        // stays where it went.
        SetFocus();
    }
    return 0;
}

BOOL CGridCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_INPLACE_CONTROL && HIWORD(wParam) == EN_KILLFOCUS)
    {
        if (m_inPlaceEdit != nullptr)
        {
            // Posted, not ended here: the edit is still in the middle of handling its focus loss
            // and must not be destroyed under it.
            PostMessage(WM_GRID_ENDEDIT, static_cast<WPARAM>(m_editSession) << 1, 0);
        }
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CGridCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg != nullptr && m_inPlaceEdit != nullptr && pMsg->hwnd == m_inPlaceEdit->m_hWnd &&
        pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
    {
        // Enter stores and Escape cancels. The key is caught before the edit or a dialog sees it,
        // and the end is posted so that the edit outlives the handling of its own message.
        const WPARAM cancel = pMsg->wParam == VK_ESCAPE ? 1 : 0;
        PostMessage(WM_GRID_ENDEDIT, (static_cast<WPARAM>(m_editSession) << 1) | cancel, 1);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CGridCtrl::SendMessageToParent(int row, int col, int code) const
{
    CWnd* parent = GetParent();
    if (m_hWnd == nullptr || parent == nullptr || parent->m_hWnd == nullptr)
    {
        return 0;
    }
    NM_GRIDVIEW notify;
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = static_cast<UINT>(code);
    notify.iRow = row;
    notify.iColumn = col;
    // Sent, not posted, because the structure is on the stack; the result is the parent's answer.
    return parent->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// Mouse and keyboard.

void CGridCtrl::ClearHover()
{
    const CCellID hover = m_idHoverCell;
    // Cleared before the call, so a cell that comes back here from OnMouseLeave is not told twice.
    m_idHoverCell = CCellID();
    if (CGridCellBase* cell = GetCell(hover.row, hover.col))
    {
        cell->OnMouseLeave();
    }
}

void CGridCtrl::OnLButtonDown(UINT, CPoint point)
{
    // Ended here directly; SetFocus would otherwise only post the end, and the click would be
    // handled with the old text.
    EndEditing();
    SetFocus();
    const CCellID cell = GetCellFromPt(point);
    m_idClickDownCell = cell;
    CGridCellBase* target = GetCell(cell.row, cell.col);
    CPoint origin;
    if (target == nullptr || !GetCellOrigin(cell.row, cell.col, &origin))
    {
        return;
    }
    if (!IsCellFixed(cell.row, cell.col))
    {
        SetFocusCell(cell);
    }
    // Cells get points from their own corner: a click at 112, 45 on a cell with origin 100, 40
    // arrives as 12, 5.
    target->OnClickDown(point - origin);
}

void CGridCtrl::OnLButtonUp(UINT, CPoint point)
{
    // A click counts only if the button went down on the same cell. The stored cell is cleared at
    // once, so it serves for one release only.
    const CCellID down = m_idClickDownCell;
    m_idClickDownCell = CCellID();
    const CCellID cell = GetCellFromPt(point);
    CGridCellBase* target = GetCell(cell.row, cell.col);
    CPoint origin;
    if (target == nullptr || cell != down || !GetCellOrigin(cell.row, cell.col, &origin))
    {
        return;
    }
    target->OnClick(point - origin);
}

void CGridCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    const CCellID cell = GetCellFromPt(point, FALSE);
    CGridCellBase* target = GetCell(cell.row, cell.col);
    CPoint origin;
    if (target == nullptr || !GetCellOrigin(cell.row, cell.col, &origin))
    {
        return;
    }
    target->OnDblClick(point - origin);
    // The position is passed rather than the cell pointer because OnDblClick may have changed the
    // grid; EditCell checks it again and refuses cells that cannot be edited.
    EditCell(cell.row, cell.col, point, VK_LBUTTON);
}

void CGridCtrl::OnRButtonDown(UINT, CPoint point)
{
    const CCellID cell = GetCellFromPt(point);
    CGridCellBase* target = GetCell(cell.row, cell.col);
    CPoint origin;
    if (target != nullptr && GetCellOrigin(cell.row, cell.col, &origin))
    {
        target->OnRClick(point - origin);
    }
}

void CGridCtrl::OnMouseMove(UINT, CPoint point)
{
    const CCellID cell = GetCellFromPt(point);
    if (cell != m_idHoverCell)
    {
        // The old cell is left before the new one is entered; moving off all cells makes the
        // stored position empty.
        ClearHover();
        m_idHoverCell = cell;
        if (CGridCellBase* entered = GetCell(cell.row, cell.col))
        {
            entered->OnMouseEnter();
        }
    }
    CGridCellBase* hover = GetCell(m_idHoverCell.row, m_idHoverCell.col);
    CPoint origin;
    if (hover != nullptr && GetCellOrigin(m_idHoverCell.row, m_idHoverCell.col, &origin))
    {
        hover->OnMouseOver(point - origin);
    }
}

void CGridCtrl::OnMouseLeave()
{
    ClearHover();
}

BOOL CGridCtrl::OnMouseWheel(UINT, short delta, CPoint)
{
    // Division drops partial notches: a delta of 120 scrolls up by 3 rows, -240 down by 6, and 60
    // does nothing. ScrollTo limits the result.
    ScrollTo(SB_VERT, m_nVScroll - delta / WHEEL_DELTA * kWheelRows);
    return TRUE;
}

void CGridCtrl::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    CCellID next = m_idCurrentCell;
    if (!next.IsValid())
    {
        // Without a focus cell the keys start from the first cell in view, so Down goes to the row
        // after it.
        next = GetTopleftNonFixedCell();
    }
    switch (ch)
    {
    case VK_UP:
        next.row = std::max(next.row - 1, m_nFixedRows);
        break;
    case VK_DOWN:
        next.row = std::min(next.row + 1, GetRowCount() - 1);
        break;
    case VK_LEFT:
        next.col = std::max(next.col - 1, m_nFixedCols);
        break;
    case VK_RIGHT:
        next.col = std::min(next.col + 1, GetColumnCount() - 1);
        break;
    case VK_F2:
    case VK_RETURN:
        // Without a focus cell the position is invalid and EditCell refuses it. Enter inside an
        // open edit is taken by PreTranslateMessage.
        EditCell(m_idCurrentCell.row, m_idCurrentCell.col);
        return;
    default:
        CWnd::OnKeyDown(ch, repeat, flags);
        return;
    }
    if (IsValid(next.row, next.col) && !IsCellFixed(next.row, next.col))
    {
        SetFocusCell(next);
        EnsureVisible(next.row, next.col);
    }
}

UINT CGridCtrl::OnGetDlgCode()
{
    // Without this a dialog would use the arrow keys to move between its controls.
    return static_cast<UINT>(DLGC_WANTARROWS | DLGC_WANTCHARS);
}

void CGridCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    const CCellRange visible = GetVisibleNonFixedCellRange();
    // One less than the rows in view, so the last one becomes the first after a page down: rows 5
    // to 14 give 9. At least 1, so paging still moves when a single row is shown.
    const int page = std::max(1, visible.GetMaxRow() - visible.GetMinRow());
    switch (code)
    {
    case SB_LINEUP:
        ScrollTo(SB_VERT, m_nVScroll - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(SB_VERT, m_nVScroll + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(SB_VERT, m_nVScroll - page);
        break;
    case SB_PAGEDOWN:
        ScrollTo(SB_VERT, m_nVScroll + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollTo(SB_VERT, static_cast<int>(pos));
        break;
    case SB_TOP:
        ScrollTo(SB_VERT, 0);
        break;
    case SB_BOTTOM:
        ScrollTo(SB_VERT, GetRowCount());
        break;
    default:
        break;
    }
}

void CGridCtrl::OnHScroll(UINT code, UINT pos, CScrollBar*)
{
    switch (code)
    {
    case SB_LINELEFT:
    // Paging moves by one column, the same as a line.
    case SB_PAGELEFT:
        ScrollTo(SB_HORZ, m_nHScroll - 1);
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        ScrollTo(SB_HORZ, m_nHScroll + 1);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollTo(SB_HORZ, static_cast<int>(pos));
        break;
    case SB_LEFT:
        ScrollTo(SB_HORZ, 0);
        break;
    case SB_RIGHT:
        ScrollTo(SB_HORZ, GetColumnCount());
        break;
    default:
        break;
    }
}

} // namespace lib::mfcgridctrl
