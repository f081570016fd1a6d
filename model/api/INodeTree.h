#pragma once

#include "platform/base/String.h"

class CMeasurementNode;

namespace api
{

// The handle of one item of a tree control; null is no item.
using HNodeTreeItem = struct SNodeTreeItem*;

// The tree control that mirrors a project: the machine tree, the trees of the wizards and of the node picker.
// The model fills it through this interface only, so it knows no window.
class INodeTree
{
public:
    virtual ~INodeTree() = default;

    // False while the control has no window.
    [[nodiscard]] virtual bool HasWindow() const = 0;
    virtual void DeleteAllItems() = 0;
    // A new last child of the parent (null: top level) whose text, image and selected image are set; null on
    // failure.
    [[nodiscard]] virtual HNodeTreeItem InsertItem(const CString& text, int image, int selectedImage,
                                                   HNodeTreeItem parent) = 0;
    // The tree's own hook for each item inserted.
    virtual void OnItemInserted(HNodeTreeItem item) = 0;
    // Stores the item kind and a counted reference to the node with the item.
    virtual bool AttachItemData(HNodeTreeItem item, int kind, CMeasurementNode* node) = 0;
    // Depth first from `start` (its siblings after it included) for the item that carries the node.
    [[nodiscard]] virtual HNodeTreeItem FindItemByData(HNodeTreeItem start, const CMeasurementNode* node) = 0;
    [[nodiscard]] virtual HNodeTreeItem GetRootItem() const = 0;
    virtual bool DeleteItem(HNodeTreeItem item) = 0;
    virtual void Expand(HNodeTreeItem item) = 0;
    [[nodiscard]] virtual bool IsRedrawEnabled() const = 0;
    virtual void EnableRedraw(bool enable) = 0;
    virtual void RedrawAll() = 0;
    virtual void Invalidate() = 0;
    // The machine tree's top-level item of an item kind, and its "Templates" item.
    [[nodiscard]] virtual HNodeTreeItem FindRootItemOfKind(int kind) = 0;
    [[nodiscard]] virtual HNodeTreeItem InsertTemplatesRoot() = 0;
};

} // namespace api
