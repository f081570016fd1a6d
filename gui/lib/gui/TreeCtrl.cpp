/*
 * Stores one object pointer per tree item, either raw or inside a heap-allocated identifier that
 * adds an integer value, and turns the control's notifications into virtual hooks. The first
 * identifier attached switches the whole tree over, which is refused while raw data is present.
 * Lookup, replacement and deletion test that mode to know what an item's data word means.
 * Reference counts are not touched here.
 */
#include "gui/lib/gui/TreeCtrl.h"

#include "platform/ui/GlobalData.h"

namespace lib::gui
{
namespace
{

// Searching for null finds the first item without an object. The recursion goes as deep as the
// tree does.
HTREEITEM FindBelow(const CTreeCtrl& tree, HTREEITEM parent, const api::IRefCounted* object)
{
    for (HTREEITEM child = tree.GetChildItem(parent); child != nullptr;
         child = tree.GetNextSiblingItem(child))
    {
        if (tree.GetItemData(child) == object)
        {
            return child;
        }
        if (HTREEITEM found = FindBelow(tree, child, object))
        {
            return found;
        }
    }
    return nullptr;
}

} // namespace

CTreeCtrl::~CTreeCtrl()
{
    // The items go while this object can still hear of them.
    if (m_hWnd != nullptr)
    {
        // Called from here, the hooks resolve to this class's own versions, so a derived class
        // that overrides OnDeleteItemData has to destroy the window in its own destructor.
        DestroyWindow();
    }
}

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!::CTreeCtrl::Create(style, rect, parent, id))
    {
        return FALSE;
    }
    SetUpCreatedTree();
    return TRUE;
}

BOOL CTreeCtrl::CreateFromPlaceholder(CWnd* parent, UINT id)
{
    CWnd* placeholder = parent != nullptr ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (placeholder == nullptr)
    {
        return FALSE;
    }
    CRect rect;
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    // The placeholder keeps its id, so the tree takes another one: 1005 gives 2005.
    return Create(placeholder->GetStyle() | WS_VISIBLE, rect, parent, id + 1000);
}

void CTreeCtrl::PreSubclassWindow()
{
    ::CTreeCtrl::PreSubclassWindow();
    SetBkColor(afxGlobalData.clrWindow);
    SetTextColor(afxGlobalData.clrWindowText);
    OnCreated();
}

void CTreeCtrl::SetUpCreatedTree()
{
    SetBkColor(afxGlobalData.clrWindow);
    SetTextColor(afxGlobalData.clrWindowText);
    OnCreated();
}

api::IRefCounted* CTreeCtrl::GetItemData(HTREEITEM item) const
{
    if (item == nullptr || m_hWnd == nullptr)
    {
        return nullptr;
    }
    if (m_identifierMode)
    {
        const CDataIdentifier* identifier = GetIdentifier(item);
        return identifier != nullptr ? identifier->m_object : nullptr;
    }
    return reinterpret_cast<api::IRefCounted*>(::CTreeCtrl::GetItemData(item));
}

CDataIdentifier* CTreeCtrl::GetIdentifier(HTREEITEM item) const
{
    // Outside identifier mode the data is a raw object pointer, which must not be read as an
    // identifier.
    if (!m_identifierMode || item == nullptr || m_hWnd == nullptr)
    {
        return nullptr;
    }
    return reinterpret_cast<CDataIdentifier*>(::CTreeCtrl::GetItemData(item));
}

bool CTreeCtrl::AnyItemHasData() const
{
    // Each entry is the first item of a sibling chain. The inner loop walks that chain and queues
    // the children of its items; a null entry ends at once.
    std::vector<HTREEITEM> pending{GetRootItem()};
    while (!pending.empty())
    {
        HTREEITEM item = pending.back();
        pending.pop_back();
        for (; item != nullptr; item = GetNextSiblingItem(item))
        {
            if (::CTreeCtrl::GetItemData(item) != 0)
            {
                return true;
            }
            pending.push_back(GetChildItem(item));
        }
    }
    return false;
}

bool CTreeCtrl::AttachItemData(HTREEITEM item, int value, api::IRefCounted* object)
{
    if (item == nullptr || m_hWnd == nullptr)
    {
        return false;
    }
    // Switching the mode would make the raw pointers of other items be read as identifiers, hence
    // the refusal.
    if (!m_identifierMode && AnyItemHasData())
    {
        return false;
    }
    // Raw data was ruled out just above, so non-zero data is an identifier and GetIdentifier
    // cannot give null here.
    if (::CTreeCtrl::GetItemData(item) != 0)
    {
        // In identifier mode the item keeps its value and gets the new object.
        GetIdentifier(item)->m_object = object;
        return true;
    }
    auto* identifier = new CDataIdentifier(value, object);
    if (!::CTreeCtrl::SetItemData(item, reinterpret_cast<DWORD_PTR>(identifier)))
    {
        delete identifier;
        return false;
    }
    // Set only after the store succeeded; a failed first attach leaves the tree in raw mode.
    m_identifierMode = true;
    return true;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, api::IRefCounted* object)
{
    if (item == nullptr || m_hWnd == nullptr)
    {
        return false;
    }
    if (!m_identifierMode)
    {
        return ::CTreeCtrl::SetItemData(item, reinterpret_cast<DWORD_PTR>(object)) != FALSE;
    }
    if (CDataIdentifier* identifier = GetIdentifier(item))
    {
        identifier->m_object = object;
        return true;
    }
    // The item has no data yet, so it gets an identifier with the value -1.
    return AttachItemData(item, -1, object);
}

HTREEITEM CTreeCtrl::FindItemByData(HTREEITEM start, const api::IRefCounted* object) const
{
    if (m_hWnd == nullptr)
    {
        return nullptr;
    }
    return FindBelow(*this, start != nullptr ? start : TVI_ROOT, object);
}

void CTreeCtrl::OnDeleteItem(NMTREEVIEWW& info)
{
    if ((info.itemOld.mask & TVIF_PARAM) == 0)
    {
        return;
    }
    if (!m_identifierMode)
    {
        // A raw item has no value, so the hook hears -1, and the object may be null.
        OnDeleteItemData(-1, reinterpret_cast<api::IRefCounted*>(info.itemOld.lParam));
        return;
    }
    if (auto* identifier = reinterpret_cast<CDataIdentifier*>(info.itemOld.lParam))
    {
        OnDeleteItemData(identifier->m_value, identifier->m_object);
        delete identifier;
    }
    // The identifier is gone by now, so later readers of the notification must not find its
    // address.
    info.itemOld.lParam = 0;
}

BOOL CTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY)
    {
        return ::CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
    }
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    auto* info = reinterpret_cast<NMTREEVIEWW*>(lParam);
    LRESULT result = 0;
    switch (header->code)
    {
    case TVN_DELETEITEMW:
        OnDeleteItem(*info);
        break;
    case TVN_ITEMEXPANDINGW:
        // The hook is asked about expanding only, not collapsing; a result of TRUE keeps the item
        // shut.
        if ((info->action & TVE_EXPAND) != 0 && !OnItemExpanding(info->itemNew.hItem))
        {
            result = TRUE;
        }
        break;
    case TVN_SELCHANGEDW:
        OnSelChanged(info->itemNew.hItem);
        break;
    default:
        return ::CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult != nullptr)
    {
        *pResult = result;
    }
    return TRUE;
}

} // namespace lib::gui
