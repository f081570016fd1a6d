/*
 * Loads a temperature measurement into its controls and writes it back on OK. OnInitDialog fills
 * the unit list first, then the texts and levels from m_pNode, which the caller sets beforehand.
 * OnOK has ReadNameAndSlot check the name and slot before the first setter runs, so a refused
 * entry leaves the node unchanged and the dialog open.
 */
#include "app/DlgPropertiesTemperature.h"

#include "app/DialogTexts.h"
#include "model/Project.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/Units.h"

namespace
{

constexpr int kTemperatureSlotBase = 1000;

} // namespace

CDlgPropertiesTemperature::CDlgPropertiesTemperature(CWnd* parent)
    : CDlgProperties(IDD, parent)
{
}

BOOL CDlgPropertiesTemperature::OnInitDialog()
{
    CDlgProperties::OnInitDialog();
    ApplyDialogTexts(*this, IDD);
    (void)m_unit.SubclassDlgItem(IDC_UNIT, this);
    // The item data carries the unit id, so OnOK stores the id and not the list position.
    const int celsius = m_unit.AddString(u"\u00B0C");
    m_unit.SetItemData(celsius, UNIT_CELSIUS);
    const int fahrenheit = m_unit.AddString(u"\u00B0F");
    m_unit.SetItemData(fahrenheit, UNIT_FAHRENHEIT);
    if (m_pNode == nullptr)
    {
        ShowDataSummary(IDC_SUMMARY, nullptr);
        return TRUE;
    }
    SetDlgItemText(IDC_NAME, m_pNode->GetName());
    SetDlgItemText(IDC_DESCRIPTION, m_pNode->GetDescription());
    SetDlgItemText(IDC_SLOT, FormatSlot(m_pNode->GetStorageSlot()));
    ShowLevel(IDC_WARNING_LOW, m_pNode->GetWarningLow());
    ShowLevel(IDC_WARNING_HIGH, m_pNode->GetWarningHigh());
    ShowLevel(IDC_ALARM_LOW, m_pNode->GetAlarmLow());
    ShowLevel(IDC_ALARM_HIGH, m_pNode->GetAlarmHigh());
    // A unit other than Fahrenheit shows as Celsius, and OK then stores Celsius.
    m_unit.SetCurSel(m_pNode->GetUnit() == UNIT_FAHRENHEIT ? fahrenheit : celsius);
    ShowDataSummary(IDC_SUMMARY, m_pNode);
    return TRUE;
}

void CDlgPropertiesTemperature::OnOK()
{
    if (m_pNode == nullptr)
    {
        CDlgProperties::OnOK();
        return;
    }
    const auto typed = ReadNameAndSlot(IDC_NAME, IDC_SLOT, kTemperatureSlotBase, m_pNode);
    if (!typed)
        return;
    m_pNode->SetName(typed->name);
    m_pNode->SetDescription(GetControlText(IDC_DESCRIPTION));
    // The box shows slots without the base: a stored 1005 appears as 5, and a typed 5 goes back as
    // 1005. An unset slot stays -1 and gets no base.
    StoreSlotLocked(*m_pNode, typed->slot >= 0 ? typed->slot + kTemperatureSlotBase : -1);
    const int selected = m_unit.GetCurSel();
    if (selected >= 0)
        m_pNode->SetUnit(static_cast<int32_t>(m_unit.GetItemData(selected)));
    m_pNode->SetWarningLow(ReadLevel(IDC_WARNING_LOW));
    m_pNode->SetWarningHigh(ReadLevel(IDC_WARNING_HIGH));
    m_pNode->SetAlarmLow(ReadLevel(IDC_ALARM_LOW));
    m_pNode->SetAlarmHigh(ReadLevel(IDC_ALARM_HIGH));
    CDlgProperties::OnOK();
}
