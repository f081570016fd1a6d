#pragma once

#include "app/MachineTreeCtrl.h"
#include "gui/shared/BaseHeaderDialog.h"

class CMeasurementNode;

// Picks one node of the current project from a plain machine tree, optionally only a node of one node
// type. The node is not counted: the caller keeps it only while the project holds it.
class CDlgGetNode : public shared::CBaseHeaderDialog
{
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 345;
    static constexpr int IDC_TREE = 1015;

    explicit CDlgGetNode(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // True when the node may be picked: it exists and the wanted type is -1 or the node's type.
    [[nodiscard]] bool Fits(const CMeasurementNode* node) const;
    // Enables OK by the tree's selection.
    void UpdateOkButton();

    [[nodiscard]] CMachineTreeCtrl& GetTree() { return m_tree; }

    CMeasurementNode* m_selectedNode = nullptr;
    // -1 for any node, else a node type.
    int m_wantedType = -1;
    CString m_title;

private:
    // Follows every change of the current item, which the relayed notification may drop when two come
    // close together.
    class CPickerTree : public CMachineTreeCtrl
    {
    public:
        explicit CPickerTree(CDlgGetNode& owner)
            : m_owner(owner)
        {
        }
        bool OnSelChanged(HTREEITEM item) override;

    private:
        CDlgGetNode& m_owner;
    };

    void OnTreeItemChanged(NMHDR* header, LRESULT* result);

    CPickerTree m_tree{*this};
};
