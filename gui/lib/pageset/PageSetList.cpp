/*
 * Keeps the pages of a set in a vector of counted nodes and raises events when one is added, shown
 * or removed. New nodes go to the end, so next and previous follow the order of insertion.
 * FindNode and ForEach supply the lookup and the walk that the base class builds on. CommitAll and
 * ForEach walk a copy, so pages and callbacks may change the list meanwhile.
 */
#include "gui/lib/pageset/PageSetList.h"

#include "gui/lib/pageset/PageSetCode.h"

#include <algorithm>

namespace lib::pageset
{

int EPageSetList::on_event(const stdex::event_record& record)
{
    // Two arguments are read below, so fewer are refused.
    if (record.count < 2)
        return -1;
    if (record.count > 5)
        return 0;
    // Types 0 to 4 are passed on; type 5 answers -1 without reaching the handler.
    if (record.type < 0 || record.type > 4)
        return -1;
    const int answer = OnPageSetEvent(record.type, reinterpret_cast<api::IPageSet*>(record.args[0]),
                                      reinterpret_cast<api::IPage*>(record.args[1]));
    return answer < 0 ? -1 : answer;
}

CPageSetList::~CPageSetList()
{
    // In a destructor the call reaches this class's version, not a further derived one; the base
    // version does nothing.
    RemoveAll();
}

api::IPage* CPageSetList::FindPage(const CString& name) const
{
    for (const CRefPtr<CPageSetNode>& node : m_nodes)
    {
        if (node->NameEquals(name))
            return node->GetPage();
    }
    return nullptr;
}

int CPageSetList::RemovePage(const CString& name)
{
    // With duplicate names only the first match is removed.
    const auto found = std::find_if(m_nodes.begin(), m_nodes.end(),
                                    [&](const CRefPtr<CPageSetNode>& n) { return n->NameEquals(name); });
    if (found == m_nodes.end())
        return 0;
    // This reference keeps the node alive after the vector drops it, for ForgetCurrent below.
    const CRefPtr<CPageSetNode> node = *found;
    // Listeners hear of the removal while the page is still listed. The iterator may be invalid
    // afterwards, hence the erase by value.
    Raise(PSE_REMOVED, static_cast<api::IPageSet*>(this), node->GetPage());
    // A listener may have changed the list.
    std::erase(m_nodes, node);
    ForgetCurrent(node.Get());
    return 1;
}

void CPageSetList::RemoveAll()
{
    // The current page is hidden and its extra reference dropped first, so that clearing the
    // vector can free its node too.
    ForgetCurrent(GetCurrentNode());
    // Pages may send messages while their windows go: the vector is emptied first.
    std::vector<CRefPtr<CPageSetNode>> nodes;
    nodes.swap(m_nodes);
    nodes.clear();
}

int CPageSetList::CommitAll()
{
    // A node removed during the walk is still committed; one added is not.
    const std::vector<CRefPtr<CPageSetNode>> nodes = m_nodes;
    for (const CRefPtr<CPageSetNode>& node : nodes)
        node->Commit();
    return 1;
}

int CPageSetList::ForEach(ForEachCallback callback, void* user)
{
    if (callback == nullptr)
        return 0;
    const std::vector<CRefPtr<CPageSetNode>> nodes = m_nodes;
    for (const CRefPtr<CPageSetNode>& node : nodes)
    {
        if (node && callback(node.Get(), user) == 0)
            return 0;
    }
    return 1;
}

int CPageSetList::InsertNode(CPageSetNode* node, const CString&)
{
    if (node == nullptr || !node->HasPage(true))
        return -1;
    // Taken before the append, the count is the new node's index: with three nodes it is 3.
    // Listeners that change the list later do not alter the answer.
    const int index = GetCount();
    m_nodes.emplace_back(node);
    // The owner is set before the event, so listeners meet a node that already belongs to this
    // list.
    node->SetOwner(this);
    Raise(PSE_ADDED, static_cast<api::IPageSet*>(this), node->GetPage());
    return index;
}

int CPageSetList::ShowNode(CPageSetNode* node)
{
    // Listeners are told before the page becomes visible. A null node is reported as a null page,
    // and the base then answers 0.
    Raise(PSE_SHOWN, static_cast<api::IPageSet*>(this), node != nullptr ? node->GetPage() : nullptr);
    return CPageSet::ShowNode(node);
}

CPageSetNode* CPageSetList::FindNode(const api::IPage* page) const
{
    for (const CRefPtr<CPageSetNode>& node : m_nodes)
    {
        if (node->IsPage(page))
            return node.Get();
    }
    return nullptr;
}

api::IPage* CPageSetList::FindPageById(int id) const
{
    for (const CRefPtr<CPageSetNode>& node : m_nodes)
    {
        if (api::IPage* page = node->GetPage(); page != nullptr && page->GetId() == id)
            return page;
    }
    return nullptr;
}

int CPageSetList::CurrentIndex() const
{
    const api::IPage* current = GetCurrentPage();
    if (current == nullptr)
        return -1;
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
    {
        if (m_nodes[i]->IsPage(current))
            return static_cast<int>(i);
    }
    return -1;
}

api::IPage* CPageSetList::GetNextPage() const
{
    const std::size_t next = static_cast<std::size_t>(std::max(0, CurrentIndex())) + 1;
    // With four nodes, index 2 leads to 3, while index 3 gives null.
    return next < m_nodes.size() ? m_nodes[next]->GetPage() : nullptr;
}

api::IPage* CPageSetList::GetPreviousPage() const
{
    const int index = CurrentIndex();
    // Both the first page (0) and no current page (-1) give null.
    return index > 0 ? m_nodes[static_cast<std::size_t>(index) - 1]->GetPage() : nullptr;
}

bool CPageSetList::IsLastPage(const api::IPage* page) const
{
    // An empty list answers true for any page; the test also keeps back() from being called on an
    // empty vector.
    return m_nodes.empty() || m_nodes.back()->IsPage(page);
}

} // namespace lib::pageset
