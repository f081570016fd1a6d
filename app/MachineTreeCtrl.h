#pragma once

#include "gui/lib/gui/TreeListCtrl.h"
#include "model/api/INodeTree.h"
#include "platform/ui/ImageList.h"

#include <memory>
#include <vector>

class CMeasurementNode;
class CProject;
class CTemplateProject;

// The tree of the navigation pane: the current project under its name item, and the "Templates" item
// with the machine templates. Outside main mode (wizards, pickers) it is a plain node tree that sends
// nothing to the main window.
class CMachineTreeCtrl : public lib::gui::CTreeListCtrl, public api::INodeTree
{
    DECLARE_DYNAMIC(CMachineTreeCtrl)
    DECLARE_MESSAGE_MAP()

public:
    // One entry of the context menu: an id, or 0 for a separator.
    struct CMenuEntry
    {
        UINT id = 0;
        CString text;
    };

    CMachineTreeCtrl();
    ~CMachineTreeCtrl() override;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

    void SetMainMode(bool on) { m_mainMode = on; }
    [[nodiscard]] bool IsMainMode() const { return m_mainMode; }
    void SetAdmitTemplateGroups(bool on) { m_admitTemplateGroups = on; }
    [[nodiscard]] bool GetAdmitTemplateGroups() const { return m_admitTemplateGroups; }
    void SetDragAllowed(bool on) { m_dragAllowed = on; }
    // Whether the drag under way copies instead of moving.
    void SetCopyDrag(bool on) { m_copyDrag = on; }

    [[nodiscard]] CMeasurementNode* GetNode(HTREEITEM item) const;
    [[nodiscard]] int GetItemKind(HTREEITEM item) const { return GetItemValue(item); }
    [[nodiscard]] CMeasurementNode* GetSelectedNode() const;
    void SelectNode(const CMeasurementNode* node);
    void UpdateItemText(HTREEITEM item);
    void UpdateAllItemTexts(HTREEITEM item);
    [[nodiscard]] bool IsInTemplates(HTREEITEM item) const;
    void MoveSelectedUp();
    void MoveSelectedDown();
    HTREEITEM CreateTemplateFromMachine(HTREEITEM item);
    [[nodiscard]] bool CanDrop(CMeasurementNode* node, HTREEITEM item) const;
    HTREEITEM DropItem(HTREEITEM source, HTREEITEM target);
    HTREEITEM CreateTemplateCopy(CMeasurementNode* node, CMeasurementNode* targetNode);
    HTREEITEM CopyItem(HTREEITEM item, HTREEITEM newParent);
    // The context menu for the caret item; empty when none is shown.
    [[nodiscard]] std::vector<CMenuEntry> BuildContextMenu() const;
    // The item at a point of the inner tree's client area (left of the labels still finds the row).
    [[nodiscard]] HTREEITEM HitTestItem(CPoint point) const;
    // Label editing as the user does it: begin (false when refused) and end with a new text.
    bool BeginLabelEdit(HTREEITEM item);
    bool EndLabelEdit(HTREEITEM item, const CString* newText);
    // Keys as they reach the tree.
    void HandleKey(UINT virtualKey, bool control);
    void HandleDoubleClick();

    // The text of a further column: the storage slot, or the number of stored readings.
    [[nodiscard]] CString GetSubItemText(HTREEITEM item, int column) const;

    // Hooks of the tree with columns.
    void DrawSubItem(CDC* dc, const CRect& rect, HTREEITEM item, int column, UINT alignment) override;
    void OnItemContextMenu(CWnd* wnd, int x, int y) override;
    void OnHeaderHover(const CString& text) override;

    // api::INodeTree
    [[nodiscard]] bool HasWindow() const override { return m_hWnd != nullptr; }
    void DeleteAllItems() override;
    [[nodiscard]] api::HNodeTreeItem InsertItem(const CString& text, int image, int selectedImage,
                                                api::HNodeTreeItem parent) override;
    void OnItemInserted(api::HNodeTreeItem) override {}
    bool AttachItemData(api::HNodeTreeItem item, int kind, CMeasurementNode* node) override;
    [[nodiscard]] api::HNodeTreeItem FindItemByData(api::HNodeTreeItem start,
                                                    const CMeasurementNode* node) override;
    [[nodiscard]] api::HNodeTreeItem GetRootItem() const override;
    bool DeleteItem(api::HNodeTreeItem item) override;
    void Expand(api::HNodeTreeItem item) override;
    [[nodiscard]] bool IsRedrawEnabled() const override { return CTreeListCtrl::IsRedrawEnabled(); }
    void EnableRedraw(bool enable) override { CTreeListCtrl::EnableRedraw(enable); }
    void RedrawAll() override { CTreeListCtrl::RedrawAll(); }
    void Invalidate() override { CWnd::Invalidate(); }
    [[nodiscard]] api::HNodeTreeItem FindRootItemOfKind(int kind) override;
    [[nodiscard]] api::HNodeTreeItem InsertTemplatesRoot() override;

    using CTreeListCtrl::AttachItemData;
    using CTreeListCtrl::DeleteItem;
    // Depth first from start, its following siblings included, for the item that holds the object.
    [[nodiscard]] HTREEITEM FindItem(HTREEITEM start, const api::IRefCounted* object) const;

protected:
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnBeginDrag(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    // Shows the menu at a screen point; the chosen id, 0 when none. Tests answer it.
    virtual UINT TrackMenu(const std::vector<CMenuEntry>& entries, int x, int y);
    // A message box of the tree, through the prompt seam.
    virtual void ShowError(const CString& text, const CString& caption);
    void SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    void Setup();
    // Starts a drag of the item from a point of this control; no image, no drag.
    void BeginDrag(HTREEITEM item, CPoint point);
    void EndDrag(CPoint point);
    HTREEITEM InsertSubtree(CProject& owner, HTREEITEM parent, CMeasurementNode* node);
    HTREEITEM MoveItem(HTREEITEM item, HTREEITEM after);
    HTREEITEM InsertNodeAt(HTREEITEM parent, HTREEITEM after, CMeasurementNode* node);
    void SetDragCursor(bool allowed);
    [[nodiscard]] CProject* OwnerOf(HTREEITEM item) const;

    CImageList m_imageList;
    bool m_dragAllowed = true;
    bool m_dragging = false;
    bool m_copyDrag = false;
    std::unique_ptr<CImageList> m_dragImage;
    HTREEITEM m_dragSource = nullptr;
    HTREEITEM m_dropTarget = nullptr;
    bool m_mainMode = true;
    bool m_admitTemplateGroups = false;
};
