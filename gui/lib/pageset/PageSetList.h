#pragma once

#include "core/stdex/Events.h"
#include "gui/lib/pageset/PageSet.h"

#include <vector>

namespace lib::pageset
{

// The events a page-set list raises, with arguments (the list, the page).
enum PageSetEventType : int
{
    PSE_ADDED = 0,
    PSE_REMOVED = 2,
    PSE_SHOWN = 3,
};

// A listener of a page-set list.
class EPageSetList : public stdex::ievent
{
public:
    // Types 0 to 4 with two to five arguments reach OnPageSetEvent; -1 for fewer arguments, another type
    // or a negative answer; 0 for more than five arguments.
    int on_event(const stdex::event_record& record) override;

    virtual int OnPageSetEvent(int type, api::IPageSet* sender, api::IPage* page) = 0;
};

// The pages in insertion order.
class CPageSetList : public stdex::events<EPageSetList>, public CPageSet
{
public:
    CPageSetList() = default;
    ~CPageSetList() override;

    [[nodiscard]] api::IPage* FindPage(const CString& name) const override;
    // Removes the first entry of the name; a current entry is hidden and is current no more.
    int RemovePage(const CString& name) override;
    void RemoveAll() override;
    int CommitAll() override;
    int ForEach(ForEachCallback callback, void* user) override;
    int InsertNode(CPageSetNode* node, const CString& parentText) override;
    int ShowNode(CPageSetNode* node) override;
    [[nodiscard]] CPageSetNode* FindNode(const api::IPage* page) const override;

    // The page of the first entry whose page has the id; null when none.
    [[nodiscard]] api::IPage* FindPageById(int id) const;
    // The page after the current one; without a current page (or one not found) the second page.
    [[nodiscard]] api::IPage* GetNextPage() const;
    // The page before the current one; null when it is the first, not found, or there is none.
    [[nodiscard]] api::IPage* GetPreviousPage() const;
    // True when the set is empty or its last entry holds the page.
    [[nodiscard]] bool IsLastPage(const api::IPage* page) const;
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_nodes.size()); }

protected:
    // The index of the entry of the current page; -1 when none or not found.
    [[nodiscard]] int CurrentIndex() const;

private:
    std::vector<CRefPtr<CPageSetNode>> m_nodes;
};

} // namespace lib::pageset
