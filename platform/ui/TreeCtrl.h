/*
 * Declares a tree control with the vocabulary of the Win32 tree view: flag constants, the
 * structures passed in calls and notifications, and CTreeCtrl, the CWnd that uses them. Items are
 * known to callers as HTREEITEM handles. Data about an item travels in a TVITEMW whose mask says
 * which fields count, alone or inside the insert and notification structures. The named navigation
 * getters are inline and go through GetNextItem with a TVGN code.
 */
#pragma once

#include "platform/ui/Edit.h"
#include "platform/ui/Wnd.h"

#include <cstdint>

class CImageList;

// Declared without a body, so outside the control a handle can be stored, compared and passed
// back, but not dereferenced.
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

// The insertion places of InsertItem.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
// The cast through intptr_t extends the sign, so with 64-bit pointers this is 0xFFFFFFFFFFFF0001.
// These are markers to compare against, not addresses of items.
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0xFFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0xFFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0xFFFD));

// Bits for TVITEMW::mask, combined with OR: text and data together are 0x0001 | 0x0004 = 0x0005.
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

// Item states are changed as a value and a mask. State 0 with stateMask TVIS_BOLD clears bold and
// leaves the other bits as they are.
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;

// Relation codes are consecutive numbers, not bits. OR would give another code: TVGN_NEXT |
// TVGN_PREVIOUS equals TVGN_PARENT.
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVGN_LASTVISIBLE = 0x000A;

// Compare these for equality: TVE_TOGGLE is 3, so a bit test for TVE_EXPAND (2) or TVE_COLLAPSE
// (1) also matches a toggle.
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;

constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
// 0x02 | 0x04 | 0x40 = 0x46. The button, the indent and the space right of the label are left out,
// so a hit on the expand button does not count as a hit on the item.
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;

constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

// A fresh structure has mask 0 and so selects no field; set the mask along with the fields that
// are meant.
struct TVITEMW
{
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    // A bare pointer: the structure does not own the text. When text is read, the caller provides
    // the buffer and gives its size in cchTextMax, in characters and not bytes.
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    // The caller's own value for the item; the sort callback gets it as well.
    LPARAM lParam = 0;
};
using TVITEM = TVITEMW;
using LPTVITEM = TVITEMW*;

struct TVINSERTSTRUCTW
{
    HTREEITEM hParent = nullptr;
    // Either a sibling to insert behind or one of the markers TVI_FIRST, TVI_LAST and TVI_SORT.
    HTREEITEM hInsertAfter = nullptr;
    TVITEMW item;
};
using TVINSERTSTRUCT = TVINSERTSTRUCTW;
using LPTVINSERTSTRUCT = TVINSERTSTRUCTW*;

struct NMTREEVIEWW
{
    // Must stay the first member: a WM_NOTIFY handler receives an NMHDR pointer and casts it to
    // the full structure. The same holds for the other notification structures below.
    NMHDR hdr;
    UINT action = 0;
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};
using NMTREEVIEW = NMTREEVIEWW;
using LPNMTREEVIEW = NMTREEVIEWW*;

struct NMTVDISPINFOW
{
    NMHDR hdr;
    TVITEMW item;
};
using NMTVDISPINFO = NMTVDISPINFOW;
using LPNMTVDISPINFO = NMTVDISPINFOW*;

struct NMTVKEYDOWN
{
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};
using LPNMTVKEYDOWN = NMTVKEYDOWN*;

struct NMTVITEMCHANGE
{
    NMHDR hdr;
    UINT uChanged = 0;
    HTREEITEM hItem = nullptr;
    // XOR with uStateOld gives the bits that changed: 0x0022 ^ 0x0020 = 0x0002, which is
    // TVIS_SELECTED.
    UINT uStateNew = 0;
    UINT uStateOld = 0;
    LPARAM lParam = 0;
};

// The caller fills pt, in client coordinates; flags and hItem carry the answer.
struct TVHITTESTINFO
{
    POINT pt;
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;

using PFNTVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
// The callback gets the lParam of two items and then the lParam of this structure. A negative
// result puts the first item before the second.
struct TVSORTCB
{
    HTREEITEM hParent = nullptr;
    PFNTVCOMPARE lpfnCompare = nullptr;
    LPARAM lParam = 0;
};
using LPTVSORTCB = TVSORTCB*;

// A tree of items ("SysTreeView32"). It tells its parent through WM_NOTIFY: TVN_SELCHANGING (a non-zero
// answer keeps the old selection) and TVN_SELCHANGED with NMTREEVIEW, TVN_ITEMCHANGED for the selected
// state, TVN_ITEMEXPANDING / TVN_ITEMEXPANDED when the user opens or closes an item, TVN_BEGINDRAG and
// TVN_BEGINRDRAG, TVN_BEGINLABELEDIT / TVN_ENDLABELEDIT (TRUE keeps the new text), TVN_DELETEITEM for
// every item that goes (also when the window is destroyed), TVN_KEYDOWN, NM_CLICK, NM_RCLICK, NM_DBLCLK.
class CTreeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(LPTVINSERTSTRUCT insert);
    HTREEITEM InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM lParam, HTREEITEM parent, HTREEITEM after);
    HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();

    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCTSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    // The tree holds a plain number. If it is a pointer, TVN_DELETEITEM is the place to free what
    // it points to, since it comes for every item that goes.
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT stateMask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT stateMask);
    BOOL GetItem(TVITEM* item) const;
    BOOL SetItem(TVITEM* item);
    BOOL ItemHasChildren(HTREEITEM item) const;
    UINT GetCount() const;

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    // The root, the selection, the drop highlight and the first visible item belong to the whole
    // tree, so their getters pass a null item.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }

    // Selecting sends TVN_SELCHANGING and TVN_SELCHANGED (action TVC_UNKNOWN).
    BOOL SelectItem(HTREEITEM item);
    BOOL Select(HTREEITEM item, UINT code);
    BOOL SelectDropTarget(HTREEITEM item);
    // Opens or closes without notifications, as on Windows.
    BOOL Expand(HTREEITEM item, UINT code);
    BOOL EnsureVisible(HTREEITEM item);
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* info) const;
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;

    // Sorted by text, case ignored; or by the callback over the items' data (stable).
    BOOL SortChildren(HTREEITEM item);
    BOOL SortChildrenCB(LPTVSORTCB sort);

    CEdit* EditLabel(HTREEITEM item);
    CEdit* GetEditControl() const;
    BOOL EndEditLabelNow(BOOL cancel);

    // The list is borrowed; items show image iImage of it (iSelectedImage while selected).
    CImageList* SetImageList(CImageList* imageList, int kind);
    CImageList* GetImageList(int kind) const;
    // A new list (the caller deletes it) with one image of the item's image and label; null without one.
    [[nodiscard]] CImageList* CreateDragImage(HTREEITEM item);
    COLORREF SetBkColor(COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    UINT GetIndent() const;
};

namespace platform::ui
{
// Declared only, which is enough to return a reference and keeps the window class header out of
// this one.
struct CWindowClass;
const CWindowClass& TreeWindowClass();
} // namespace platform::ui
