#pragma once

#include "gui/lib/gui/HeaderCtrl.h"
#include "gui/lib/gui/ImpHover.h"
#include "gui/lib/gui/TreeCtrl.h"
#include "platform/ui/DC.h"
#include "platform/ui/ImageList.h"

#include <memory>
#include <vector>

class QScrollBar;

namespace lib::gui
{

class CTreeListCtrl;

// The tree inside a CTreeListCtrl: it hands its item events to the container.
class CTreeListTreeCtrl : public CImpHover<CTreeCtrl>
{
public:
    explicit CTreeListTreeCtrl(CTreeListCtrl& owner)
        : m_owner(owner)
    {
    }
    ~CTreeListTreeCtrl() override;

    bool OnDeleteItemData(int value, api::IRefCounted* object) override;
    bool OnItemExpanding(HTREEITEM item) override;
    bool OnSelChanged(HTREEITEM item) override;
    void OnDropFile(const CString& path) override;
    // True when the point is on the item's icon, button or label (with full-row select: its row).
    [[nodiscard]] virtual bool IsOnItem(CPoint point) const;
    // While a label is edited, Enter, Escape, Delete and Control keys belong to the editor and never
    // reach the frame's accelerators.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnLeftButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMoveDrag(WPARAM wParam, LPARAM lParam);
    LRESULT OnRightButtonDown(LPARAM lParam);
    void CopyToParent(UINT message, WPARAM wParam, LPARAM lParam) const;
    void OnDroppedFiles(HDROP drop);

    CTreeListCtrl& m_owner;
    HTREEITEM m_dragItem = nullptr;
    CPoint m_dragPoint;
};

// Fills the corner between the scroll bars with the button-face colour.
class CTreeListCtrlDummy : public CWnd
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The horizontal scroll bar of a CTreeListCtrl: range, page and position, and WM_HSCROLL to the
// parent while the user drags it.
class CTreeListScrollBar : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int maximum, int page);
    void SetPos(int position);
    [[nodiscard]] int GetPos() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    QScrollBar* m_bar = nullptr;
};

// A tree control with further columns under a column header. Column 0 is the tree; derived classes
// draw the other columns through DrawSubItem. Every item can carry a value and a counted object,
// whose reference the item holds.
class CTreeListCtrl : public CWnd
{
public:
    static constexpr UINT kTreeId = 1000;
    static constexpr UINT kHeaderId = 1001;
    static constexpr UINT kCornerHeaderId = 1002;
    static constexpr UINT kScrollBarId = 1003;
    static constexpr int kMinFirstColumnWidth = 200;
    static constexpr int kHeaderHeight = 22;
    static constexpr int kScrollLine = 15;

    struct Column
    {
        int format = HDF_LEFT;
        int width = 0;
    };

    CTreeListCtrl();
    ~CTreeListCtrl() override;

    virtual bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual bool CreateFromPlaceholder(CWnd* parent, UINT id);
    virtual bool CreateChild(CWnd* parent, UINT id);
    virtual void DeleteAllItems();
    [[nodiscard]] virtual api::IRefCounted* GetItemData(HTREEITEM item) const;
    virtual bool SetItemData(HTREEITEM item, api::IRefCounted* object);
    // The identifier's object; null outside identifier mode (the data is then no identifier).
    [[nodiscard]] virtual api::IRefCounted* GetItemDataDirect(HTREEITEM item) const;
    [[nodiscard]] virtual api::IRefCounted* GetIdentifierObject(const CDataIdentifier* identifier) const;
    [[nodiscard]] virtual int GetItemValue(HTREEITEM item) const;
    virtual bool AttachItemData(HTREEITEM item, int value, api::IRefCounted* object);
    [[nodiscard]] virtual CString GetCellText(HTREEITEM item, int column) const;
    virtual bool SetCellText(HTREEITEM item, int column, const CString& text);
    virtual void DrawItemImage(CDC* dc, const CRect& rect, int image, UINT state);
    virtual void DrawCellText(CDC* dc, const CRect& rect, const CString& text, UINT format);
    virtual bool CreateChildren();
    virtual bool OwnerDrawRow(CDC* /*dc*/, HTREEITEM /*item*/, const CRect& /*row*/) { return false; }
    virtual void DrawSubItem(CDC* /*dc*/, const CRect& /*rect*/, HTREEITEM /*item*/, int /*column*/,
                             UINT /*alignment*/)
    {
    }
    virtual bool OnItemExpanding(HTREEITEM item);
    virtual bool OnSelChanged(HTREEITEM /*item*/) { return true; }
    virtual void OnDropFile(const CString& /*path*/) {}
    virtual void OnItemContextMenu(CWnd* /*window*/, int /*x*/, int /*y*/) {}
    // Releases the reference the item held.
    virtual void OnDeleteItemData(int value, api::IRefCounted* object);
    virtual void OnHeaderHover(const CString& /*text*/) {}
    virtual HTREEITEM OnItemInserted(HTREEITEM item) { return item; }

    [[nodiscard]] CTreeListTreeCtrl& GetTreeCtrl() { return m_tree; }
    [[nodiscard]] const CTreeListTreeCtrl& GetTreeCtrl() const { return m_tree; }
    [[nodiscard]] CHeaderCtrl& GetHeaderCtrl() { return m_header; }
    [[nodiscard]] CImageList& GetImageList() { return m_imageList; }

    [[nodiscard]] HTREEITEM GetSelectedItem() const;
    void SelectItem(HTREEITEM item);
    BOOL DeleteItem(HTREEITEM item);
    void ExpandItem(HTREEITEM item);
    CEdit* EditLabel(HTREEITEM item);
    [[nodiscard]] CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const CString& text);

    // The index of the new column, or -1 when the header could not take it.
    int InsertColumn(int index, const CString& caption, int width);
    [[nodiscard]] int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    [[nodiscard]] const std::vector<Column>& GetColumns() const { return m_columns; }
    [[nodiscard]] int GetTotalColumnWidth() const { return m_totalWidth; }
    [[nodiscard]] int GetHorizontalOffset() const { return m_horizontalOffset; }
    void SyncColumns();
    void RecalcLayout(int width, int height);
    bool RedrawAll();
    void EnableRedraw(bool enable);
    [[nodiscard]] bool IsRedrawEnabled() const { return m_redraw; }

    // Draws one row after the tree drew its own parts; called by the tree's painting.
    void PaintRow(CDC& dc, HTREEITEM item, const CRect& row, const CRect& text, bool selected, bool focused);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

private:
    friend class CTreeListTreeCtrl;
    LRESULT OnNotifyMessage(WPARAM wParam, LPARAM lParam);
    void Relay(NMHDR& header);
    void OnHorizontalScroll(UINT code, int position);
    [[nodiscard]] int UsedVerticalBarWidth() const;
    [[nodiscard]] int ScrollLimit() const;
    void EnableChildren(BOOL enable);
    void InstallRowPainter();

    CTreeListTreeCtrl m_tree;
    CHeaderCtrl m_header;
    CHeaderCtrl m_cornerHeader;
    CTreeListScrollBar m_scrollBar;
    CTreeListCtrlDummy m_filler;
    bool m_columnsDefined = false;
    int m_subItemIndent = 0;
    int m_minFirstColumnWidth = kMinFirstColumnWidth;
    int m_totalWidth = 0;
    int m_horizontalOffset = 0;
    int m_headerHeight = kHeaderHeight;
    int m_treeStyle = -1;
    std::vector<Column> m_columns;
    CImageList m_imageList;
    UINT m_lastCode = 0;
    UINT_PTR m_lastId = 0;
    HWND m_lastSource = nullptr;
    DWORD m_lastTick = 0;
    bool m_redraw = true;
};

} // namespace lib::gui
