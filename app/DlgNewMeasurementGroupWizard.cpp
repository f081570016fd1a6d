/*
 * Collects a group type, a name with a description, and a parent node over three pages, then makes
 * one CMeasurementGroupNode from them on Finish. OnPageCallback sends each page message to the
 * handler for its page, and the handlers keep the answers in m_groupType, m_fields and m_pParent.
 * The type page stores its choice when it is left, so PSC_LEAVE has to run before OnOK builds the
 * node from these members.
 */
#include "app/DlgNewMeasurementGroupWizard.h"

#include "core/lib/translate/Translate.h"
#include "model/MeasurementGroupNode.h"
#include "model/Project.h"

namespace
{

// The radio buttons of the group type page and their group types; 1015 is the generic group, not 3.
constexpr std::pair<int, int> kGroupTypeButtons[] = {
    {1012, GROUP_PLANT},
    {1013, GROUP_BUILDING},
    {1014, GROUP_DEPARTMENT},
    {1015, GROUP_GENERIC},
};

} // namespace

CDlgNewMeasurementGroupWizard::CDlgNewMeasurementGroupWizard(CWnd* parent)
    : CBaseWizard(kTemplateId, parent)
{
}

BOOL CDlgNewMeasurementGroupWizard::OnInitDialog()
{
    CBaseWizard::OnInitDialog();
    SetWindowText(
        TranslateText(u"[T_NEW_MEASUREMENT_GROUP_OR_LOCATION]", u"New measurement group or location"));
    CNodeWizardPages::StartPages(*this, {kGroupTypePage, kNamePage, kTargetPage});
    return TRUE;
}

LRESULT CDlgNewMeasurementGroupWizard::OnPageCallback(HWND pageWindow, int pageId, UINT message,
                                                      WPARAM wParam, LPARAM lParam)
{
    CWnd* page = CNodeWizardPages::GetCallbackPage(pageWindow, pageId, message, wParam);
    if (page == nullptr)
        return 0;
    switch (pageId)
    {
    case kGroupTypePage:
        OnGroupTypePage(*page, message, wParam, lParam);
        break;
    case kNamePage:
        CNodeWizardPages::HandleNamePage(*this, *page, message, wParam, lParam, m_fields);
        break;
    case kTargetPage:
        OnTargetPage(*page, message, wParam, lParam);
        break;
    default:
        break;
    }
    return 0;
}

void CDlgNewMeasurementGroupWizard::OnGroupTypePage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAGESET)
        return;
    switch (wParam)
    {
    case PSC_ACTIVATE:
        // The button is looked up from the stored type, so coming back to the page shows the
        // earlier choice. A type that is not in the table leaves the buttons as they are.
        for (const auto& [button, type] : kGroupTypeButtons)
        {
            if (type == m_groupType)
                page.CheckRadioButton(1012, 1015, button);
        }
        break;
    case PSC_LEAVE:
        // Turns the checked button back into its type: with 1014 checked, m_groupType becomes
        // GROUP_DEPARTMENT. With no button checked, the earlier type stays.
        for (const auto& [button, type] : kGroupTypeButtons)
        {
            if (page.IsDlgButtonChecked(button) != 0)
            {
                m_groupType = type;
                break;
            }
        }
        break;
    case PSC_BUTTONS:
        // For this code lParam carries a pointer to the button flags. The bit is ORed in so that
        // flags already set there survive.
        if (auto* buttons = reinterpret_cast<int*>(lParam))
            *buttons |= WB_NEXT;
        break;
    default:
        break;
    }
}

void CDlgNewMeasurementGroupWizard::OnTargetPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNodeWizardPages::HandleTargetPage(m_targetTree, page, message, wParam, lParam, m_pParent);
    // Runs after the shared handler, and only if the tree has a window by then and no parent was
    // proposed.
    if (message == WM_INITDIALOG && m_pParent == nullptr && m_targetTree.GetSafeHwnd() != nullptr)
        m_targetTree.RedrawAll();
}

void CDlgNewMeasurementGroupWizard::OnOK()
{
    // Enter on a page before the last must not make a node.
    if ((GetEnabledButtons() & WB_FINISH) == 0)
        return;
    // The local reference keeps the group alive while it is filled in and handed to the project.
    const CRefPtr<CMeasurementGroupNode> group(new CMeasurementGroupNode(m_groupType));
    group->SetName(m_fields.name);
    group->SetDescription(m_fields.description);
    if (CProject* project = CNodeWizardPages::GetCurrentProject())
        (void)project->AddNode(group.Get(), m_pParent);
    CBaseWizard::OnOK();
}
