/*
 * Collects a name, an optional machine template and a parent node over three pages, then adds one
 * machine group to the current project on Finish. OnPageCallback routes the page messages, and the
 * handlers leave their answers in m_fields, m_pTemplate and m_pParent. The template choice is read
 * from the controls when its page is left, and OnOK passes it to MakeMachine, which either clones
 * the template or starts an empty group.
 */
#include "app/DlgNewMeasurementMachineWizard.h"

#include "app/LumivaneApp.h"
#include "core/lib/translate/Translate.h"
#include "model/MeasurementGroupNode.h"
#include "model/Project.h"

namespace
{

// The two radio buttons are also the first and last ids of the range given to CheckRadioButton, so
// their ids must stay in ascending order.
constexpr int kNewMachineButton = 1012;
constexpr int kFromTemplateButton = 1013;
constexpr int kTemplateLabel = 1016;

// A machine: a clone of the template (its measurement points and measurements, without storage slots
// and data), or an empty group without one. Null when the template is no group.
CRefPtr<CMeasurementGroupNode> MakeMachine(const CMeasurementNode* templateNode)
{
    CRefPtr<CMeasurementGroupNode> machine;
    if (templateNode == nullptr)
    {
        machine = new CMeasurementGroupNode();
    }
    else
    {
        // The clone is held by its own reference during the cast. If the cast fails, machine stays
        // null and that reference lets go of the clone at the end of the block.
        const CRefPtr<CMeasurementNode> clone(templateNode->Clone());
        machine = dynamic_cast<CMeasurementGroupNode*>(clone.Get());
    }
    // Set on both paths, so a clone becomes a GROUP_MACHINE whatever group type its template had.
    if (machine)
        machine->SetGroupType(GROUP_MACHINE);
    return machine;
}

} // namespace

CDlgNewMeasurementMachineWizard::CDlgNewMeasurementMachineWizard(CWnd* parent)
    : CBaseWizard(kTemplateId, parent)
{
}

BOOL CDlgNewMeasurementMachineWizard::OnInitDialog()
{
    CBaseWizard::OnInitDialog();
    SetWindowText(TranslateText(u"[T_NEW_MACHINE]", u"New maskin"));
    CNodeWizardPages::StartPages(*this, {kNamePage, kTemplatePage, kTargetPage});
    return TRUE;
}

LRESULT CDlgNewMeasurementMachineWizard::OnPageCallback(HWND pageWindow, int pageId, UINT message,
                                                        WPARAM wParam, LPARAM lParam)
{
    CWnd* page = CNodeWizardPages::GetCallbackPage(pageWindow, pageId, message, wParam);
    if (page == nullptr)
        return 0;
    switch (pageId)
    {
    case kNamePage:
        CNodeWizardPages::HandleNamePage(*this, *page, message, wParam, lParam, m_fields);
        break;
    case kTemplatePage:
        OnTemplatePage(*page, message, wParam);
        break;
    case kTargetPage:
        OnTargetPage(*page, message, wParam, lParam);
        break;
    default:
        break;
    }
    return 0;
}

void CDlgNewMeasurementMachineWizard::EnableTemplateTree(bool enable)
{
    // The page handler calls this without checking whether the tree was created, so a tree with no
    // window is skipped here.
    if (m_templateTree.GetSafeHwnd() != nullptr)
        m_templateTree.EnableWindow(enable ? TRUE : FALSE);
}

void CDlgNewMeasurementMachineWizard::OnTemplatePage(CWnd& page, UINT message, WPARAM wParam)
{
    if (message == WM_INITDIALOG)
    {
        // The tree is filled once, when the page is created. Without an application object it
        // stays empty.
        CLumivaneApp* app = GetLumivaneApp();
        if (CNodeWizardPages::CreatePlainTree(m_templateTree, page) && app != nullptr)
            (void)app->GetTemplateProject().FillTree(m_templateTree);
        return;
    }
    if (CNodeWizardPages::IsClick(message, wParam, kNewMachineButton) ||
        CNodeWizardPages::IsClick(message, wParam, kFromTemplateButton))
    {
        // Both buttons share this branch, and the low word of wParam tells which was clicked: 1013
        // enables the label and the tree, 1012 disables them.
        const bool fromTemplate = LOWORD(wParam) == kFromTemplateButton;
        CNodeWizardPages::EnableControl(page, kTemplateLabel, fromTemplate);
        EnableTemplateTree(fromTemplate);
        return;
    }
    if (CNodeWizardPages::IsPageCode(message, wParam, PSC_ACTIVATE))
    {
        // Every activation goes back to the new machine choice, even after a template was picked
        // earlier. Checking a button from code sends no click message, so the tree has to be
        // disabled here as well.
        page.CheckRadioButton(kNewMachineButton, kFromTemplateButton, kNewMachineButton);
        EnableTemplateTree(false);
        return;
    }
    if (CNodeWizardPages::IsPageCode(message, wParam, PSC_LEAVE))
    {
        // A selection left in the disabled tree is ignored unless the template button is checked.
        // The pointer is not owned, so the template node must live until OnOK has cloned it.
        const bool fromTemplate = page.IsDlgButtonChecked(kFromTemplateButton) != 0;
        m_pTemplate = fromTemplate ? m_templateTree.GetSelectedNode() : nullptr;
    }
}

void CDlgNewMeasurementMachineWizard::OnTargetPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNodeWizardPages::HandleTargetPage(m_targetTree, page, message, wParam, lParam, m_pParent);
}

void CDlgNewMeasurementMachineWizard::OnOK()
{
    // Enter on a page before the last must not make a node.
    if ((GetEnabledButtons() & WB_FINISH) == 0)
        return;
    CRefPtr<CMeasurementGroupNode> machine = MakeMachine(m_pTemplate);
    if (!machine)
        return;
    // Set after cloning, so the name and description from the wizard replace those the clone
    // brought from its template.
    machine->SetName(m_fields.name);
    machine->SetDescription(m_fields.description);
    if (CProject* project = CNodeWizardPages::GetCurrentProject())
        (void)project->AddNode(machine.Get(), m_pParent);
    CNodeWizardPages::ReleaseRefPtr(machine);
    CBaseWizard::OnOK();
}
