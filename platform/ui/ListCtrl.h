#pragma once

#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/Wnd.h"

class CImageList;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_GROUPID = 0x0100;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr int LVNI_ALL = 0x0000;
constexpr int LVNI_FOCUSED = 0x0001;
constexpr int LVNI_SELECTED = 0x0002;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr UINT LVGF_HEADER = 0x0001;
constexpr UINT LVGF_ALIGN = 0x0008;
constexpr UINT LVGF_GROUPID = 0x0010;
constexpr UINT LVGA_HEADER_LEFT = 0x0001;
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEM = 0x000E;

struct LVITEMW
{
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
    int iGroupId = -1;
};
using LVITEM = LVITEMW;

struct LVGROUP
{
    UINT cbSize = sizeof(LVGROUP);
    UINT mask = 0;
    LPTSTR pszHeader = nullptr;
    int cchHeader = 0;
    int iGroupId = 0;
    UINT uAlign = 0;
};
using PLVGROUP = LVGROUP*;

struct NMLISTVIEW
{
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NMITEMACTIVATE = NMLISTVIEW;
using LPNMITEMACTIVATE = NMLISTVIEW*;

struct NMLVKEYDOWN
{
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// A list in report view ("SysListView32"): rows of columns, item data, selection, groups. Rows keep their
// index in the list whatever group shows them. It tells its parent LVN_ITEMCHANGED for selection and focus
// (also when the program changes them), LVN_COLUMNCLICK, LVN_DELETEITEM and LVN_DELETEALLITEMS (TRUE
// spares the LVN_DELETEITEM of each row), LVN_KEYDOWN, NM_CLICK, NM_RCLICK, NM_DBLCLK and NM_RETURN.
class CListCtrl : public CWnd
{
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    CHeaderCtrl* GetHeaderCtrl() const;

    int InsertItem(int item, LPCTSTR text);
    int InsertItem(int item, LPCTSTR text, int image);
    int InsertItem(const LVITEM* item);
    int InsertItem(UINT mask, int item, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM lParam);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    CString GetItemText(int item, int subItem) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItem(const LVITEM* item);
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    int GetNextItem(int start, int flags) const;
    UINT GetSelectedCount() const;
    BOOL EnsureVisible(int item, BOOL partialOk);
    BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    // Stable: rows that compare equal keep their order.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);

    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;
    CImageList* SetImageList(CImageList* imageList, int kind);
    COLORREF SetBkColor(COLORREF color);
    COLORREF SetTextColor(COLORREF color);

    // A group inserted at index 0 comes before the others; -1 puts it last. With groups shown, rows
    // without a group are not shown.
    int EnableGroupView(BOOL enable);
    int InsertGroup(int index, PLVGROUP group);
    void RemoveAllGroups();
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& ListWindowClass();
} // namespace platform::ui
