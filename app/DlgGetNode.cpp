#include "app/DlgGetNode.h"

#include "app/DialogTexts.h"
#include "app/LumivaneApp.h"
#include "model/Project.h"

BEGIN_MESSAGE_MAP(CDlgGetNode, shared::CBaseHeaderDialog)
ON_NOTIFY(TVN_ITEMCHANGEDW, CDlgGetNode::IDC_TREE, &CDlgGetNode::OnTreeItemChanged)
END_MESSAGE_MAP()

bool CDlgGetNode::CPickerTree::OnSelChanged(HTREEITEM item)
{
    const bool result = CMachineTreeCtrl::OnSelChanged(item);
    m_owner.UpdateOkButton();
    return result;
}

CDlgGetNode::CDlgGetNode(CWnd* parent)
    : shared::CBaseHeaderDialog(IDD, parent)
{
}

BOOL CDlgGetNode::OnInitDialog()
{
    shared::CBaseHeaderDialog::OnInitDialog();
    // The label is the template's first control without an id, found before the tree takes the place.
    ApplyDialogTexts(*this, IDD);
    if (!m_title.IsEmpty())
        SetWindowText(m_title);
    CProject* project = GetLumivaneApp() != nullptr ? GetLumivaneApp()->GetCurrentProject() : nullptr;
    // Without a project there is nothing to pick from.
    if (project == nullptr)
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_tree.SetMainMode(false);
    m_tree.SetDragAllowed(false);
    if (m_tree.CreateFromPlaceholder(this, IDC_TREE))
        (void)project->FillTree(m_tree, 0);
    UpdateOkButton();
    return TRUE;
}

bool CDlgGetNode::Fits(const CMeasurementNode* node) const
{
    return node != nullptr && (m_wantedType == -1 || m_wantedType == node->GetNodeType());
}

void CDlgGetNode::UpdateOkButton()
{
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(Fits(m_tree.GetSelectedNode()) ? TRUE : FALSE);
}

void CDlgGetNode::OnTreeItemChanged(NMHDR*, LRESULT* result)
{
    UpdateOkButton();
    if (result != nullptr)
        *result = 0;
}

void CDlgGetNode::OnOK()
{
    if (m_tree.GetSafeHwnd() == nullptr)
        return;
    CMeasurementNode* node = m_tree.GetSelectedNode();
    // The button's state may lag behind the selection, so the type is checked again here.
    if (!Fits(node))
        return;
    m_selectedNode = node;
    shared::CBaseHeaderDialog::OnOK();
}
