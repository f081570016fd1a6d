#pragma once

#include "platform/kits/grid/CellRange.h"
#include "platform/kits/grid/GridCellBase.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Wnd.h"

#include <memory>
#include <vector>

class CImageList;

namespace lib::mfcgridctrl
{

// Grid-line modes.
constexpr int GVL_NONE = 0;
constexpr int GVL_HORZ = 1;
constexpr int GVL_VERT = 2;
constexpr int GVL_BOTH = 3;

// The record of the grid's notifications to its parent (WM_NOTIFY).
struct NM_GRIDVIEW
{
    NMHDR hdr;
    int iRow = -1;
    int iColumn = -1;
};

// The id of the in-place edit field, a child of the grid.
constexpr UINT IDC_INPLACE_CONTROL = 8;

// A grid of cell objects drawn through a device context. Rows and columns are counted from 0; the first
// fixed-row-count rows and fixed-column-count columns are fixed (headers) and do not scroll. Every cell is
// an object of a run-time class derived from CGridCellBase.
class CGridCtrl : public CWnd
{
    DECLARE_DYNCREATE(CGridCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CGridCtrl();
    ~CGridCtrl() override;

    using CWnd::Create;
    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id,
                        DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);

    // Rows and columns. Growing the row count calls OnRowAdded once for each new row.
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_columnWidths.size()); }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowCount(int rows);
    BOOL SetColumnCount(int cols);
    BOOL SetFixedRowCount(int fixedRows);
    BOOL SetFixedColumnCount(int fixedCols);
    BOOL DeleteNonFixedRows();
    BOOL DeleteAllItems();

    // Sizes in pixels; -1 for a row or column that does not exist.
    int GetRowHeight(int row) const;
    BOOL SetRowHeight(int row, int height);
    int GetColumnWidth(int col) const;
    BOOL SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetDefCellHeight() const { return m_nDefRowHeight; }
    void SetDefCellHeight(int height) { m_nDefRowHeight = height; }

    // Cells.
    CGridCellBase* GetCell(int row, int col) const;
    // Replaces the cell by a new one of the class, which takes over the old cell's properties.
    BOOL SetCellType(int row, int col, const CRuntimeClass* cellClass);
    // The class of the cells the grid makes from now on.
    BOOL SetDefaultCellType(const CRuntimeClass* cellClass);
    CGridCellBase* GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const;
    BOOL IsCellFixed(int row, int col) const;
    BOOL IsCellEditable(int row, int col) const;
    BOOL IsValid(int row, int col) const;

    BOOL SetItemText(int row, int col, LPCTSTR text);
    CString GetItemText(int row, int col) const;
    BOOL SetItemData(int row, int col, LPARAM data);
    LPARAM GetItemData(int row, int col) const;
    // The fixed bits of the state follow the cell's place; the others are the caller's.
    BOOL SetItemState(int row, int col, UINT state);
    UINT GetItemState(int row, int col) const;
    BOOL SetItemFormat(int row, int col, UINT format);
    UINT GetItemFormat(int row, int col) const;
    BOOL SetItemImage(int row, int col, int image);
    BOOL SetItemBkColour(int row, int col, COLORREF colour = CLR_DEFAULT);
    BOOL SetItemFgColour(int row, int col, COLORREF colour = CLR_DEFAULT);

    // Behaviour and look.
    void SetEditable(BOOL editable = TRUE) { m_bEditable = editable; }
    BOOL IsEditable() const { return m_bEditable; }
    void SetTrackFocusCell(BOOL track) { m_bTrackFocusCell = track; }
    BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
    void SetFrameFocusCell(BOOL frame) { m_bFrameFocus = frame; }
    BOOL GetFrameFocusCell() const { return m_bFrameFocus; }
    void SetGridLines(int mode) { m_nGridLines = mode; }
    int GetGridLines() const { return m_nGridLines; }
    void SetGridLineColor(COLORREF colour) { m_crGridLineColour = colour; }
    COLORREF GetGridLineColor() const { return m_crGridLineColour; }
    void SetGridBkColor(COLORREF colour) { m_crGridBkColour = colour; }
    COLORREF GetGridBkColor() const { return m_crGridBkColour; }
    void SetImageList(CImageList* images) { m_pImageList = images; }
    CImageList* GetImageList() const { return m_pImageList; }
    void SetSortColumn(int col) { m_nSortColumn = col; }
    int GetSortColumn() const { return m_nSortColumn; }
    void SetSortAscending(BOOL ascending) { m_bAscending = ascending; }
    BOOL GetSortAscending() const { return m_bAscending; }

    // The focus cell is also the selected cell.
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    CCellID SetFocusCell(int row, int col);
    CCellID SetFocusCell(CCellID cell) { return SetFocusCell(cell.row, cell.col); }

    // Geometry in client coordinates; a cell's rectangle ends one pixel before the next cell.
    BOOL GetCellRect(int row, int col, LPRECT rect) const;
    BOOL GetCellOrigin(int row, int col, LPPOINT point) const;
    // The cell under a point; with allowFixed false a fixed cell counts as none.
    CCellID GetCellFromPt(CPoint point, BOOL allowFixed = TRUE) const;
    CCellID GetTopleftNonFixedCell() const;
    // The non-fixed cells that the window shows, wholly or in part; rect gets their area.
    CCellRange GetVisibleNonFixedCellRange(LPRECT rect = nullptr) const;
    void ResetScrollBars();
    BOOL EnsureVisible(int row, int col);

    void Refresh();
    BOOL RedrawCell(int row, int col);
    BOOL InvalidateCellRect(const CCellID& cell);

    // In-place editing of a cell that is editable, not fixed and not read-only.
    virtual BOOL EditCell(int row, int col, CPoint point = CPoint(-1, -1), UINT ch = VK_LBUTTON);
    // The edit field for a cell's Edit, over the rectangle with the text; null when none could be made.
    CEdit* CreateInPlaceEdit(const CRect& rect, LPCTSTR text, UINT id);
    // Ends the edit in hand: its text goes into the cell (unless cancelled), then the cell's OnEndEdit.
    void EndEditing(BOOL cancel = FALSE);
    BOOL IsEditing() const { return m_inPlaceEdit != nullptr; }
    CEdit* GetInPlaceEdit() const { return m_inPlaceEdit.get(); }

    // WM_NOTIFY to the parent with the cell; the parent's answer.
    LRESULT SendMessageToParent(int row, int col, int code) const;

    // Draws the whole grid: background, cells, grid lines.
    virtual void OnDraw(CDC* dc);
    // Fills the parts of the clip box that no cell covers.
    virtual void EraseBkgnd(CDC* dc);
    // The look of fixed cells: a page button of the current visual manager.
    virtual void FillPageButton(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Called once for each row that growing the row count adds, with its index.
    virtual void OnRowAdded(int row);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    LRESULT OnEndInPlaceEdit(WPARAM wParam, LPARAM lParam);

private:
    using CCellPtr = std::unique_ptr<CGridCellBase>;
    using CRow = std::vector<CCellPtr>;

    CCellPtr NewCell(int row, int col);
    void UpdateCellPlace(int row, int col);
    void UpdateFixedStates();
    void ClearHover();
    // The area where cells are drawn: the client area less the shown scroll bars.
    CRect GetCellArea() const;
    int ScrollTo(int bar, int position);

    std::vector<std::unique_ptr<CRow>> m_rows;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    int m_nDefRowHeight = 20;
    int m_nDefColumnWidth = 60;
    const CRuntimeClass* m_pRtcDefault;
    std::unique_ptr<CGridCellBase> m_defaultCells[4];

    BOOL m_bEditable = TRUE;
    BOOL m_bTrackFocusCell = TRUE;
    BOOL m_bFrameFocus = TRUE;
    int m_nGridLines = GVL_BOTH;
    COLORREF m_crGridLineColour;
    COLORREF m_crGridBkColour;
    CImageList* m_pImageList = nullptr;
    int m_nSortColumn = -1;
    BOOL m_bAscending = TRUE;

    CCellID m_idCurrentCell;
    CCellID m_idHoverCell;
    CCellID m_idClickDownCell;
    // Scroll positions: the first non-fixed row and column shown, counted from the first non-fixed one.
    int m_nVScroll = 0;
    int m_nHScroll = 0;
    CScrollBar m_vertBar;
    CScrollBar m_horzBar;
    bool m_showVert = false;
    bool m_showHorz = false;

    std::unique_ptr<CEdit> m_inPlaceEdit;
    CCellID m_idEditCell;
    unsigned m_editSession = 0;
};

} // namespace lib::mfcgridctrl
