#pragma once

#include "platform/ui/DC.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Object.h"

class CFont;
class CWnd;

namespace lib::mfcgridctrl
{

class CGridCtrl;

// The state bits of a cell.
constexpr DWORD GVIS_FOCUSED = 0x0001;
constexpr DWORD GVIS_SELECTED = 0x0002;
constexpr DWORD GVIS_DROPHILITED = 0x0004;
constexpr DWORD GVIS_READONLY = 0x0008;
constexpr DWORD GVIS_FIXED = 0x0010;
constexpr DWORD GVIS_FIXEDROW = 0x0020;
constexpr DWORD GVIS_FIXEDCOL = 0x0040;
constexpr DWORD GVIS_MODIFIED = 0x0080;

// One cell of a grid: its properties, its drawing and its part in editing and mouse handling. The grid
// creates cells by run-time class; the storage of the properties comes from CImplGridCellBasics.
class CGridCellBase : public CObject
{
    DECLARE_DYNAMIC(CGridCellBase)

public:
    ~CGridCellBase() override = default;
    CGridCellBase(const CGridCellBase&) = delete;
    CGridCellBase& operator=(const CGridCellBase&) = delete;

    virtual void SetText(LPCTSTR text) = 0;
    virtual void SetImage(int image) = 0;
    virtual void SetData(LPARAM data) = 0;
    virtual void SetState(DWORD state) = 0;
    virtual void SetFormat(DWORD format) = 0;
    virtual void SetTextClr(COLORREF colour) = 0;
    virtual void SetBackClr(COLORREF colour) = 0;
    // Null: the default cell's font.
    virtual void SetFont(const LOGFONTW* font) = 0;
    virtual void SetMargin(UINT margin) = 0;
    virtual void SetGrid(CGridCtrl* grid) = 0;
    virtual void SetCoords(int row, int col);

    virtual LPCTSTR GetText() const = 0;
    virtual int GetImage() const = 0;
    virtual LPARAM GetData() const = 0;
    virtual DWORD GetState() const = 0;
    virtual DWORD GetFormat() const = 0;
    virtual COLORREF GetTextClr() const = 0;
    virtual COLORREF GetBackClr() const = 0;
    // Null when the cell uses the default cell's font.
    virtual const LOGFONTW* GetFont() const = 0;
    // The font the cell is drawn with.
    virtual CFont* GetFontObject() const = 0;
    virtual UINT GetMargin() const = 0;
    virtual CGridCtrl* GetGrid() const = 0;
    virtual CWnd* GetEditWnd() const = 0;
    virtual BOOL IsEditing() const = 0;
    // The grid's default cell of this cell's kind (normal, fixed row, fixed column or corner).
    virtual CGridCellBase* GetDefaultCell() const;

    BOOL IsFocused() const { return (GetState() & GVIS_FOCUSED) != 0; }
    BOOL IsSelected() const { return (GetState() & GVIS_SELECTED) != 0; }
    BOOL IsDropHighlighted() const { return (GetState() & GVIS_DROPHILITED) != 0; }
    BOOL IsReadOnly() const { return (GetState() & GVIS_READONLY) != 0; }
    BOOL IsFixed() const { return (GetState() & GVIS_FIXED) != 0; }
    BOOL IsFixedRow() const { return (GetState() & GVIS_FIXEDROW) != 0; }
    BOOL IsFixedCol() const { return (GetState() & GVIS_FIXEDCOL) != 0; }

    // Takes the properties of another cell (text, data, state, format, image, colours, font, margin).
    void CopyFrom(const CGridCellBase& cell);

    // rect: the cell in grid client coordinates, its right and bottom edges on the grid lines.
    virtual BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE);
    virtual void DrawCellText(CDC* dc, CRect rect);
    virtual BOOL GetTextRect(LPRECT rect);
    virtual CSize GetTextExtent(LPCTSTR text, CDC* dc = nullptr);
    // The size the cell needs to show its content.
    virtual CSize GetCellExtent(CDC* dc);

    // In-place editing: Edit starts it (false when the cell cannot be edited), EndEdit ends it, OnEndEdit
    // follows once the edited text is in the cell.
    virtual BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch);
    virtual BOOL ValidateEdit(LPCTSTR text);
    virtual void EndEdit();
    virtual void OnEndEdit();

    // Mouse input; points are relative to the cell's top-left corner.
    virtual void OnMouseEnter();
    virtual void OnMouseOver(CPoint point);
    virtual void OnMouseLeave();
    virtual void OnClick(CPoint point);
    virtual void OnClickDown(CPoint point);
    virtual void OnRClick(CPoint point);
    virtual void OnDblClick(CPoint point);

protected:
    CGridCellBase() = default;

private:
    void DrawSortArrow(CDC* dc, CRect& rect) const;
};

} // namespace lib::mfcgridctrl
