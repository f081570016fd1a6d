/*
 * Edits one vibration measurement and can spread its unit and levels over the rest of its group or
 * machine. OnInitDialog loads the node into the controls; a unit change or a copy from another
 * measurement then touches only the dialog, and OnOK writes the result back. m_shownUnit names the
 * unit the level texts are in, so it has to change together with them. In OnOK the checks and the
 * question come first, the node's own setters next and the walk with CopyLevelsVisitor last, since
 * the walk reads the stored values.
 */
#include "app/DlgPropertiesVibration.h"

#include "app/ComboBoxItems.h"
#include "app/DialogTexts.h"
#include "app/DlgGetNode.h"
#include "model/Project.h"
#include "model/Units.h"
#include "model/VibrationMeasurementNode.h"
#include "model/api/IComboBox.h"

namespace
{

constexpr const char16_t* kFailedCaption = u"Failed..";

// Gives the first item carrying the data, or -1, which SetCurSel takes as no selection.
int FindItemData(const CComboBox& combo, DWORD_PTR data)
{
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        if (combo.GetItemData(i) == data)
            return i;
    }
    return -1;
}

// 0.0 marks an unknown unit; OnUnitChange tests for it before it divides.
double UnitFactor(int32_t unit)
{
    const SUnitInfo* info = FindUnitById(unit);
    return info != nullptr ? info->factor : 0.0;
}

} // namespace

// CBN_SELENDOK comes once the user accepts a choice, so a cancelled drop-down converts nothing.
BEGIN_MESSAGE_MAP(CDlgPropertiesVibration, CDlgProperties)
ON_CBN_SELENDOK(CDlgPropertiesVibration::IDC_UNIT, &CDlgPropertiesVibration::OnUnitChange)
ON_BN_CLICKED(CDlgPropertiesVibration::IDC_COPY_SETTINGS, &CDlgPropertiesVibration::OnCopyConfiguration)
END_MESSAGE_MAP()

CDlgPropertiesVibration::CDlgPropertiesVibration(CWnd* parent)
    : CDlgProperties(IDD, parent)
{
}

BOOL CDlgPropertiesVibration::OnInitDialog()
{
    CDlgProperties::OnInitDialog();
    ApplyDialogTexts(*this, IDD);
    (void)m_unit.SubclassDlgItem(IDC_UNIT, this);
    (void)m_direction.SubclassDlgItem(IDC_DIRECTION, this);
    if (m_pNode == nullptr)
    {
        ShowDataSummary(IDC_SUMMARY, nullptr);
        return TRUE;
    }
    // Has to be set before ShowUnitNames and the first unit change, which both take it as the unit
    // of the levels on show.
    m_shownUnit = m_pNode->GetUnit();
    SetDlgItemText(IDC_NAME, m_pNode->GetName());
    SetDlgItemText(IDC_DESCRIPTION, m_pNode->GetDescription());
    // A bearing condition offers no slot or unit for editing: the slot box is disabled and not
    // filled, and the unit list is disabled further down.
    const bool bearing = m_pNode->IsBearingCondition();
    if (CWnd* slot = GetDlgItem(IDC_SLOT))
        slot->EnableWindow(bearing ? FALSE : TRUE);
    if (!bearing)
        SetDlgItemText(IDC_SLOT, FormatSlot(m_pNode->GetStorageSlot()));
    ShowLevel(IDC_WARNING, m_pNode->GetWarning());
    ShowLevel(IDC_WORN, m_pNode->GetWorn());
    ShowLevel(IDC_ALARM, m_pNode->GetAlarm());
    CComboBoxItems units(m_unit);
    FillUnitCombo(units, m_pNode->GetUnit());
    FillDirectionCombo(m_pNode->GetDirection());
    ShowUnitNames();
    if (bearing)
    {
        m_unit.EnableWindow(FALSE);
        SetDlgItemText(IDC_WARNING_CAPTION, u"Acceptable");
        SetDlgItemText(IDC_WORN_CAPTION, u"Used");
        SetDlgItemText(IDC_ALARM_CAPTION, u"Worn");
    }
    ShowDataSummary(IDC_SUMMARY, m_pNode);
    return TRUE;
}

// The direction number is the position in the table, so the order of the entries must not change:
// direction 2 is Horizontal. A number outside 0 to 3 finds no item and leaves nothing selected,
// and OnOK then keeps the node's own direction.
void CDlgPropertiesVibration::FillDirectionCombo(int32_t direction)
{
    struct SDirection
    {
        const char16_t* key;
        const char16_t* english;
    };
    static constexpr SDirection kDirections[] = {{u"[T_FREE]", u"Free"},
                                                 {u"[T_AXIAL]", u"Axial"},
                                                 {u"[T_HORIZONTAL]", u"Horizontal"},
                                                 {u"[T_VERTICAL]", u"Vertical"}};
    m_direction.ResetContent();
    int position = 0;
    for (const SDirection& entry : kDirections)
    {
        // InsertString keeps the given position even in a sorting box, where AddString could
        // reorder the entries.
        const int index = m_direction.InsertString(position, TranslateText(entry.key, entry.english));
        m_direction.SetItemData(index, static_cast<DWORD_PTR>(position));
        ++position;
    }
    m_direction.SetCurSel(FindItemData(m_direction, static_cast<DWORD_PTR>(direction)));
}

void CDlgPropertiesVibration::ShowUnitNames()
{
    const CString name = GetUnitName(m_shownUnit);
    for (const int id : {IDC_WARNING_UNIT, IDC_WORN_UNIT, IDC_ALARM_UNIT})
        SetDlgItemText(id, name);
}

void CDlgPropertiesVibration::OnUnitChange()
{
    const int selected = m_unit.GetCurSel();
    if (selected < 0)
        return;
    const auto unit = static_cast<int32_t>(m_unit.GetItemData(selected));
    if (unit == m_shownUnit)
        return;
    const double from = UnitFactor(m_shownUnit);
    const double to = UnitFactor(unit);
    for (const int id : {IDC_WARNING, IDC_WORN, IDC_ALARM})
    {
        const double level = ReadLevel(id);
        // A level that is not set stays so; a conversion would make it a real band at zero.
        if (level == LEVEL_NOT_SET || from == 0.0)
            continue;
        // Shown values are the stored base value times the unit's factor.
        const double converted = level / from * to;
        // With factors 1 and 0.03937, a level of 1.0 becomes 0.03937 and shows as 0.04.
        // ShowLevelText remembers the exact value, so switching back gives 1.00 and not 1.02.
        ShowLevelText(id, FormatString(u"%0.2f", converted), converted);
    }
    m_shownUnit = unit;
    ShowUnitNames();
}

// The copied values go into the controls alone; the node gets them when OnOK runs, so Cancel drops
// the copy.
void CDlgPropertiesVibration::OnCopyConfiguration()
{
    CDlgGetNode picker(this);
    picker.m_wantedType = NODE_VIBRATION;
    picker.m_title = u"Copy configuration from..";
    if (picker.DoModal() != IDOK)
        return;
    CMeasurementNode* picked = picker.m_selectedNode;
    if (picked == nullptr)
    {
        MessageBox(u"No measurment configuration selected", kFailedCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (picked == m_pNode)
    {
        MessageBox(u"Can not copy data to self measurement", kFailedCaption, MB_OK | MB_ICONERROR);
        return;
    }
    const auto* source = dynamic_cast<const CVibrationMeasurementNode*>(picked);
    if (source == nullptr || picked->GetNodeType() != NODE_VIBRATION)
    {
        MessageBox(u"Can not copy from selected measurement. Measurement is not a vibration measurment",
                   kFailedCaption, MB_OK | MB_ICONERROR);
        return;
    }
    ShowLevel(IDC_WARNING, source->GetWarning());
    ShowLevel(IDC_WORN, source->GetWorn());
    ShowLevel(IDC_ALARM, source->GetAlarm());
    // The levels mean something only in their own unit, so the unit comes along when the list has it.
    if (const int index = FindItemData(m_unit, static_cast<DWORD_PTR>(source->GetUnit()));
        index >= 0 && m_unit.IsWindowEnabled())
    {
        // SetCurSel sends no notification, so OnUnitChange does not run. That is needed here, as
        // the copied levels are already in the source's unit and must not be converted;
        // m_shownUnit is therefore set by hand.
        m_unit.SetCurSel(index);
        m_shownUnit = source->GetUnit();
        ShowUnitNames();
    }
}

// Needs a non-null m_pNode, which OnOK has tested before. The walk upwards stops at the first
// match, so a machine inside a group gives the machine.
CMeasurementNode* CDlgPropertiesVibration::FindLevelOwner() const
{
    for (CMeasurementNode* node = m_pNode->GetParent(); node != nullptr; node = node->GetParent())
    {
        const int type = node->GetNodeType();
        if (type == NODE_GROUP || type == NODE_MACHINE || type == NODE_TEMPLATES)
            return node;
    }
    return nullptr;
}

void CDlgPropertiesVibration::OnOK()
{
    if (m_pNode == nullptr)
    {
        CDlgProperties::OnOK();
        return;
    }
    const auto typed = ReadNameAndSlot(IDC_NAME, IDC_SLOT, 0, m_pNode);
    if (!typed)
        return;
    // A measurement that is not standard gets no owner, and a templates ancestor asks no question;
    // in both cases only this node changes.
    CMeasurementNode* owner = m_pNode->IsStandard() ? FindLevelOwner() : nullptr;
    bool applyToAll = false;
    if (owner != nullptr && owner->GetNodeType() != NODE_TEMPLATES)
    {
        const char16_t* question = owner->GetNodeType() == NODE_GROUP
                                       ? u"Would you like to use the same unit, warning, worn and alarm "
                                         u"level for all measurements in "
                                         u"group ?"
                                       : u"Would you like to use the same unit, warning, worn and alarm "
                                         u"level for all measurements in "
                                         u"machine ?";
        // Answering No still stores this node; the answer decides only about the others.
        applyToAll = MessageBox(question, u"Machine", MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    m_pNode->SetName(typed->name);
    m_pNode->SetDescription(GetControlText(IDC_DESCRIPTION));
    // The unfilled slot box of a bearing condition reads as -1, which must not replace its stored
    // slot.
    if (!m_pNode->IsBearingCondition())
        StoreSlotLocked(*m_pNode, typed->slot);
    // Without a selection (a unit or direction the lists do not hold) the node keeps its own.
    if (const int unit = m_unit.GetCurSel(); unit >= 0)
        m_pNode->SetUnit(static_cast<int32_t>(m_unit.GetItemData(unit)));
    m_pNode->SetWarning(ReadLevel(IDC_WARNING));
    m_pNode->SetWorn(ReadLevel(IDC_WORN));
    m_pNode->SetAlarm(ReadLevel(IDC_ALARM));
    if (const int direction = m_direction.GetCurSel(); direction >= 0)
        m_pNode->SetDirection(static_cast<int32_t>(m_direction.GetItemData(direction)));
    if (applyToAll)
        (void)owner->ForEach(&CopyLevelsVisitor, m_pNode);
    CDlgProperties::OnOK();
}

int CopyLevelsVisitor(CMeasurementNode* node, void* user)
{
    // Callers must pass a CVibrationMeasurementNode pointer, as void* carries no type that could
    // be checked here.
    const auto* source = static_cast<const CVibrationMeasurementNode*>(user);
    if (source == nullptr)
        return 0;
    auto* target = dynamic_cast<CVibrationMeasurementNode*>(node);
    // Returning 1 skips this node and lets the walk go on to the next.
    if (target == nullptr || target == source || node->GetNodeType() != NODE_VIBRATION ||
        !target->IsStandard() || !source->IsStandard())
        return 1;
    target->SetUnit(source->GetUnit());
    target->SetWarning(source->GetWarning());
    target->SetWorn(source->GetWorn());
    target->SetAlarm(source->GetAlarm());
    return 1;
}
