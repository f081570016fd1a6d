#pragma once

#include "gui/lib/gui/DataIdentifier.h"
#include "platform/ui/TreeCtrl.h"

namespace lib::gui
{

// The library's tree control. Once an item has been given a CDataIdentifier the tree is in
// identifier mode for good: from then on every item's data is 0 or an identifier the item owns.
class CTreeCtrl : public ::CTreeCtrl
{
public:
    CTreeCtrl() = default;
    ~CTreeCtrl() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Creates the tree over a control of a dialog template, with the id `id + 1000`.
    virtual BOOL CreateFromPlaceholder(CWnd* parent, UINT id);
    virtual bool OnCreated() { return true; }
    virtual bool OnDeleteItemData(int /*value*/, api::IRefCounted* /*object*/) { return true; }
    virtual void OnDropFile(const CString& /*path*/) {}
    virtual bool OnItemExpanding(HTREEITEM /*item*/) { return true; }
    virtual bool OnSelChanged(HTREEITEM /*item*/) { return true; }

    // The object of the item: the identifier's object in identifier mode, else the raw item data.
    [[nodiscard]] api::IRefCounted* GetItemData(HTREEITEM item) const;
    // The item's identifier; null without one or outside identifier mode.
    [[nodiscard]] CDataIdentifier* GetIdentifier(HTREEITEM item) const;
    // Takes no reference: the owner of the tree counts.
    [[nodiscard]] bool AttachItemData(HTREEITEM item, int value, api::IRefCounted* object);
    [[nodiscard]] bool SetItemData(HTREEITEM item, api::IRefCounted* object);
    // Depth-first pre-order among the descendants of start (0: the whole tree); start itself is not
    // compared.
    [[nodiscard]] HTREEITEM FindItemByData(HTREEITEM start, const api::IRefCounted* object) const;
    [[nodiscard]] bool IsIdentifierMode() const { return m_identifierMode; }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void PreSubclassWindow() override;
    void SetUpCreatedTree();

private:
    [[nodiscard]] bool AnyItemHasData() const;
    void OnDeleteItem(NMTREEVIEWW& info);

    bool m_identifierMode = false;
};

} // namespace lib::gui
