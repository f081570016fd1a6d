/*
 * Loads a group's or machine's name and description into the dialog and writes both back on OK.
 * The caller sets m_pNode before the dialog runs; with a null node the controls are not filled and
 * OK only closes the dialog.
 */
#include "app/DlgPropertiesMachine.h"

#include "app/DialogTexts.h"
#include "model/MeasurementGroupNode.h"

namespace
{

// Null for a type outside the list, which leaves the title as it stood after ApplyDialogTexts.
const char16_t* GroupTypeCaption(int32_t groupType)
{
    switch (groupType)
    {
    case GROUP_PLANT:
        return u"Plant";
    case GROUP_BUILDING:
        return u"Building";
    case GROUP_DEPARTMENT:
        return u"Department";
    case GROUP_MEASUREMENT_GROUP:
        return u"Measurement group";
    case GROUP_GENERIC:
        return u"Generic";
    case GROUP_MACHINE:
        return u"Machine";
    default:
        return nullptr;
    }
}

} // namespace

CDlgPropertiesMachine::CDlgPropertiesMachine(CWnd* parent)
    : CDlgProperties(IDD, parent)
{
}

BOOL CDlgPropertiesMachine::OnInitDialog()
{
    CDlgProperties::OnInitDialog();
    ApplyDialogTexts(*this, IDD);
    if (const auto* group = dynamic_cast<const CMeasurementGroupNode*>(m_pNode))
    {
        if (const char16_t* caption = GroupTypeCaption(group->GetGroupType()))
            SetWindowText(caption);
    }
    if (m_pNode != nullptr)
    {
        SetDlgItemText(IDC_NAME, m_pNode->GetName());
        SetDlgItemText(IDC_DESCRIPTION, m_pNode->GetDescription());
    }
    return TRUE;
}

void CDlgPropertiesMachine::OnOK()
{
    // The texts are read while the controls still exist, before the base call ends the dialog.
    if (m_pNode != nullptr)
    {
        m_pNode->SetName(GetControlText(IDC_NAME));
        m_pNode->SetDescription(GetControlText(IDC_DESCRIPTION));
    }
    CDlgProperties::OnOK();
}
