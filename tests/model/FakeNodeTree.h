/*
 * Keeps tree items in memory as a flat list of heap records linked by parent pointers. A handle is
 * the record's own address, so it survives growth of the list and dies when the item is deleted or
 * the tree is cleared. Inserting creates a bare record, and attaching data later fills in the kind
 * and node that the find methods compare. Public counters and switches let a test see which calls
 * were made and force inserts to fail.
 */
#pragma once

#include "core/lib/utils/RefPtr.h"
#include "model/MeasurementNode.h"
#include "model/api/INodeTree.h"

#include <algorithm>
#include <memory>
#include <vector>

// A tree control in memory: records every item with its parent, text, images, kind and counted node.
class CFakeNodeTree : public api::INodeTree
{
public:
    struct SItem
    {
        CString text;
        int image = -1;
        int selectedImage = -1;
        SItem* parent = nullptr;
        int kind = -1;
        CRefPtr<CMeasurementNode> node;
        bool expanded = false;
    };

    bool HasWindow() const override { return hasWindow; }
    void DeleteAllItems() override
    {
        ++deleteAllCalls;
        items.clear();
    }
    api::HNodeTreeItem InsertItem(const CString& text, int image, int selectedImage,
                                  api::HNodeTreeItem parent) override
    {
        // Compares with the number of items held now, not with calls made: at 2 the third insert
        // returns null, and deleting an item makes room again. A negative value disables the
        // limit.
        if (failInsertAfter >= 0 && static_cast<int>(items.size()) >= failInsertAfter)
            return nullptr;
        auto item = std::make_unique<SItem>();
        item->text = text;
        item->image = image;
        item->selectedImage = selectedImage;
        item->parent = Get(parent);
        items.push_back(std::move(item));
        return Handle(items.back().get());
    }
    void OnItemInserted(api::HNodeTreeItem) override { ++insertHooks; }
    bool AttachItemData(api::HNodeTreeItem item, int kind, CMeasurementNode* node) override
    {
        // The handle is dereferenced unchecked, so it must be a live item and not null.
        Get(item)->kind = kind;
        Get(item)->node = node;
        return true;
    }
    // Ignores the start item and returns the first match in insertion order.
    api::HNodeTreeItem FindItemByData(api::HNodeTreeItem, const CMeasurementNode* node) override
    {
        for (const auto& item : items)
        {
            if (item->node.Get() == node)
                return Handle(item.get());
        }
        return nullptr;
    }
    api::HNodeTreeItem GetRootItem() const override
    {
        // A parent is inserted before its children and deletion takes the whole subtree, so the
        // first record is a top-level item.
        return items.empty() ? nullptr : Handle(items[0].get());
    }
    // A null handle matches no record, so nothing is removed and the result is still true.
    bool DeleteItem(api::HNodeTreeItem item) override
    {
        // Decided for every item before any is freed, since the test walks parent links.
        SItem* gone = Get(item);
        std::vector<const SItem*> doomed;
        for (const auto& i : items)
        {
            if (i.get() == gone || IsBelow(i.get(), gone))
                doomed.push_back(i.get());
        }
        // The records themselves do not move, only their owning pointers, so handles to surviving
        // items stay valid.
        std::erase_if(items, [&doomed](const auto& i)
                      { return std::find(doomed.begin(), doomed.end(), i.get()) != doomed.end(); });
        return true;
    }
    void Expand(api::HNodeTreeItem item) override
    {
        if (item)
            Get(item)->expanded = true;
    }
    bool IsRedrawEnabled() const override { return redraw; }
    void EnableRedraw(bool enable) override
    {
        redraw = enable;
        // Logs repeated values too, so a test can check the exact sequence of switches.
        redrawSwitches.push_back(enable);
    }
    void RedrawAll() override { ++redrawAllCalls; }
    void Invalidate() override {}
    api::HNodeTreeItem FindRootItemOfKind(int kind) override
    {
        for (const auto& item : items)
        {
            if (!item->parent && item->kind == kind)
                return Handle(item.get());
        }
        return nullptr;
    }
    api::HNodeTreeItem InsertTemplatesRoot() override
    {
        // Goes through InsertItem, so the insert limit applies here as well.
        const api::HNodeTreeItem item = InsertItem(u"Templates", 14, 14, nullptr);
        if (item)
            Get(item)->kind = 6;
        return item;
    }

    static SItem* Get(api::HNodeTreeItem item) { return reinterpret_cast<SItem*>(item); }
    static api::HNodeTreeItem Handle(SItem* item) { return reinterpret_cast<api::HNodeTreeItem>(item); }
    SItem* ItemOf(const CMeasurementNode* node) { return Get(FindItemByData(nullptr, node)); }

    bool hasWindow = true;
    bool redraw = true;
    int failInsertAfter = -1;
    int insertHooks = 0;
    int deleteAllCalls = 0;
    int redrawAllCalls = 0;
    std::vector<bool> redrawSwitches;
    std::vector<std::unique_ptr<SItem>> items;

private:
    // Starts at the parent, so an item is not below itself; DeleteItem therefore tests the item
    // separately.
    static bool IsBelow(const SItem* item, const SItem* ancestor)
    {
        for (const SItem* p = item->parent; p; p = p->parent)
        {
            if (p == ancestor)
                return true;
        }
        return false;
    }
};
