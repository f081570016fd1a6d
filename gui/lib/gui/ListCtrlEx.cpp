/*
 * Adds column sorting, groups, view switching, file drops and wrapped item data to the list
 * control. The message map handles the list's own notifications here, and the OnReflect methods
 * turn the hooks' answers into routing results. Set-up runs once, from PreSubclassWindow or
 * OnCreate, whichever comes first. While m_wrappedData is set, an item's data points to a
 * CDataIdentifier, which GetItemData looks through and DeleteItemStep frees.
 */
#include "gui/lib/gui/ListCtrlEx.h"

#include "gui/lib/gui/DataIdentifier.h"
#include "platform/ui/GlobalData.h"

#include <array>

namespace lib::gui
{

namespace
{

constexpr int kTextBufferSize = 260;

// Stands in when no compare function is set: every pair counts as equal, so the sort asks for no
// particular order.
int CompareEqual(LPARAM, LPARAM, LPARAM)
{
    return 0;
}

DWORD ViewOfCommand(UINT id)
{
    switch (id)
    {
    case ID_VIEW_SMALLICON:
        return LVS_SMALLICON;
    case ID_VIEW_LARGEICON:
        return LVS_ICON;
    case ID_VIEW_LIST:
        return LVS_LIST;
    // ID_VIEW_DETAILS ends up here too.
    default:
        return LVS_REPORT;
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CListCtrlEx, CListCtrl)

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
ON_WM_CREATE()
ON_WM_DROPFILES()
ON_COMMAND_RANGE(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, &CListCtrlEx::OnViewMode)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, &CListCtrlEx::OnUpdateViewMode)
ON_NOTIFY_REFLECT_EX(LVN_GETDISPINFOW, &CListCtrlEx::OnReflectGetDispInfo)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, &CListCtrlEx::OnReflectEndLabelEdit)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CListCtrlEx::OnReflectColumnClick)
ON_NOTIFY_REFLECT_EX(LVN_DELETEITEM, &CListCtrlEx::OnReflectDeleteItem)
ON_NOTIFY_REFLECT_EX(NM_RETURN, &CListCtrlEx::OnReflectReturn)
ON_NOTIFY_REFLECT_EX(NM_DBLCLK, &CListCtrlEx::OnReflectDblClick)
END_MESSAGE_MAP()

CListCtrlEx::CListCtrlEx() = default;

CListCtrlEx::~CListCtrlEx()
{
    // Destroying the window here lets this class's handlers still free the wrappers. Overrides in
    // a derived class are no longer reached at this point.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

PFNLVCOMPARE CListCtrlEx::GetCompareFunction()
{
    return m_compare != nullptr ? m_compare : &CompareEqual;
}

DWORD_PTR CListCtrlEx::GetItemData(int index) const
{
    // -1 means no item, so the result of GetSelectedIndex can be passed in directly and gives 0
    // when nothing is selected.
    if (index == -1)
        return 0;
    const DWORD_PTR data = CListCtrl::GetItemData(index);
    if (!m_wrappedData)
        return data;
    const auto* wrapper = reinterpret_cast<const CDataIdentifier*>(data);
    return wrapper != nullptr ? reinterpret_cast<DWORD_PTR>(wrapper->m_object) : 0;
}

bool CListCtrlEx::IsReportView() const
{
    return (GetStyle() & LVS_TYPEMASK) == LVS_REPORT;
}

bool CListCtrlEx::IsIconView() const
{
    // The view is a number within the mask, not a set of flags. LVS_ICON is 0, so only a
    // comparison after masking can detect it.
    return (GetStyle() & LVS_TYPEMASK) == LVS_ICON;
}

bool CListCtrlEx::IsListView() const
{
    return (GetStyle() & LVS_TYPEMASK) == LVS_LIST;
}

bool CListCtrlEx::IsSmallIconView() const
{
    return (GetStyle() & LVS_TYPEMASK) == LVS_SMALLICON;
}

bool CListCtrlEx::SortByColumn(NMLISTVIEW* info)
{
    const int column = info != nullptr ? info->iSubItem : 0;
    // A new column starts ascending and a repeated one flips: after column 0, clicks on 2, 2 and 1
    // sort ascending, descending, ascending.
    m_ascending = column != m_lastColumn ? true : !m_ascending;
    m_lastColumn = column;
    SListSortParam param;
    param.ascending = m_ascending ? 1 : 0;
    param.column = column;
    // The parameter lives on the stack, so a compare function must not keep its address beyond the
    // sort.
    SortItems(GetCompareFunction(), reinterpret_cast<DWORD_PTR>(&param));
    // Sorting may have moved the selected item out of sight.
    if (const int selected = GetSelectedIndex(); selected >= 0)
        EnsureVisible(selected, FALSE);
    return true;
}

void CListCtrlEx::OnDeleteItem(NMLISTVIEW* info)
{
    if (info != nullptr)
        info->lParam = 0;
}

void CListCtrlEx::Setup()
{
    // Set before OnInitList, so messages that it causes cannot start the set-up a second time.
    m_setupDone = true;
    (void)OnInitList();
}

int CListCtrlEx::InsertItemWithData(const CString& text, DWORD_PTR data, int groupId)
{
    std::array<char16_t, kTextBufferSize> buffer{};
    // Text is cut to 259 characters, which leaves the last element of the zeroed buffer as
    // terminator.
    const int length = std::min(text.GetLength(), kTextBufferSize - 1);
    for (int i = 0; i < length; ++i)
        buffer[static_cast<size_t>(i)] = text[i];
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE | LVIF_GROUPID;
    item.iItem = GetItemCount();
    item.pszText = buffer.data();
    item.cchTextMax = kTextBufferSize;
    item.iImage = 0;
    item.lParam = static_cast<LPARAM>(data);
    item.iGroupId = groupId;
    return InsertItem(&item);
}

int CListCtrlEx::AddGroup(int groupId, const CString& header)
{
    EnableGroupView(TRUE);
    if (m_groupHeaders.empty())
        m_groupHeaders.resize(1);
    // The member keeps the text alive while pszHeader points to it. Each call reuses slot 0.
    m_groupHeaders[0] = header;
    LVGROUP group;
    group.mask = LVGF_HEADER | LVGF_GROUPID | LVGF_ALIGN;
    group.pszHeader = const_cast<LPTSTR>(m_groupHeaders[0].GetString());
    group.cchHeader = m_groupHeaders[0].GetLength();
    group.iGroupId = groupId;
    group.uAlign = LVGA_HEADER_LEFT;
    // Index 0 puts the newest group first: adding A and then B shows B above A.
    return InsertGroup(0, &group);
}

void CListCtrlEx::SelectSingleItem(int index)
{
    if (GetSelectedCount() == 1)
        SetItemState(GetSelectedIndex(), 0, LVIS_SELECTED);
    SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
}

int CListCtrlEx::GetSelectedIndex() const
{
    // Without a window the answer is the same as for an empty selection.
    if (m_hWnd == nullptr)
        return -1;
    return GetNextItem(-1, LVNI_SELECTED);
}

BOOL CListCtrlEx::PreTranslateMessage(MSG* pMsg)
{
    // The target gets a copy of the key, with WM_SYSKEYDOWN turned into WM_KEYDOWN; the list still
    // handles the original message.
    if (pMsg != nullptr && m_keyTarget != nullptr && m_keyTarget->GetSafeHwnd() != nullptr &&
        (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN))
        m_keyTarget->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CListCtrlEx::PreSubclassWindow()
{
    m_backColor = afxGlobalData.clrWindow;
    m_textColor = afxGlobalData.clrWindowText;
    // The colours are set before Setup, so OnInitList can replace them.
    SetBkColor(m_backColor);
    SetTextColor(m_textColor);
    if (!m_setupDone)
        Setup();
    CListCtrl::PreSubclassWindow();
}

int CListCtrlEx::OnCreate(LPCREATESTRUCT cs)
{
    // -1 makes window creation fail, so set-up is skipped.
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    if (!m_setupDone)
        Setup();
    return 0;
}

void CListCtrlEx::OnDropFiles(HDROP drop)
{
    // The index 0xFFFFFFFF asks for the number of files instead of a path.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    std::array<char16_t, kTextBufferSize + 1> path{};
    for (UINT i = 0; i < count; ++i)
    {
        if (DragQueryFile(drop, i, path.data(), kTextBufferSize) > 0)
            OnDropFile(CString(path.data()));
    }
    // Releases the drop handle, so it must follow the last query.
    DragFinish(drop);
}

void CListCtrlEx::OnViewMode(UINT id)
{
    ModifyStyle(LVS_TYPEMASK, ViewOfCommand(id));
}

void CListCtrlEx::OnUpdateViewMode(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((GetStyle() & LVS_TYPEMASK) == ViewOfCommand(cmdUI->m_nID) ? 1 : 0);
}

BOOL CListCtrlEx::OnReflectGetDispInfo(NMHDR* header, LRESULT* result)
{
    // The hook's answer also decides the routing: nonzero ends the notification here, while 0 lets
    // the parent receive it too. OnReflectReturn and OnReflectDblClick work the same way.
    const LRESULT answer = OnGetDispInfo(header);
    *result = answer;
    return answer != 0 ? TRUE : FALSE;
}

// By the list view's convention, 0 rejects the edited text and the old label stays.
void CListCtrlEx::OnReflectEndLabelEdit(NMHDR*, LRESULT* result)
{
    *result = 0;
}

void CListCtrlEx::OnReflectColumnClick(NMHDR* header, LRESULT* result)
{
    (void)SortByColumn(reinterpret_cast<NMLISTVIEW*>(header));
    *result = 0;
}

BOOL CListCtrlEx::OnReflectDeleteItem(NMHDR* header, LRESULT* result)
{
    DeleteItemStep(reinterpret_cast<NMLISTVIEW*>(header));
    *result = 0;
    // FALSE lets the parent see the deletion too; for a wrapped item, lParam is already 0 by then.
    return FALSE;
}

BOOL CListCtrlEx::OnReflectReturn(NMHDR*, LRESULT* result)
{
    // The notification names no item, so the hook gets the selected index, or -1 when there is
    // none.
    const LRESULT answer = OnReturn(GetSelectedIndex());
    *result = answer;
    return answer != 0 ? TRUE : FALSE;
}

BOOL CListCtrlEx::OnReflectDblClick(NMHDR* header, LRESULT* result)
{
    const LRESULT answer = OnDblClick(header);
    *result = answer;
    return answer != 0 ? TRUE : FALSE;
}

void CListCtrlEx::DeleteItemStep(NMLISTVIEW* info)
{
    if (info == nullptr)
        return;
    auto* wrapper = m_wrappedData ? reinterpret_cast<CDataIdentifier*>(info->lParam) : nullptr;
    if (wrapper == nullptr)
    {
        OnDeleteItem(info);
        return;
    }
    // The hook sees the wrapped object, just as callers of GetItemData do. The wrapper is deleted
    // after the hook returns, with lParam cleared first so that no later receiver follows a dead
    // pointer.
    info->lParam = reinterpret_cast<LPARAM>(wrapper->m_object);
    OnDeleteItem(info);
    info->lParam = 0;
    delete wrapper;
}

} // namespace lib::gui
