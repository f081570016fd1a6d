/*
 * Collects the settings for a measurement point over six pages and, on Finish, builds a group node
 * with its child measurements. The page handlers copy their controls into member fields, which
 * carry the state from page to page. The directions page feeds the bearing page, which offers its
 * measurement only when the horizontal direction is wanted. OnOK works from these fields: it
 * assembles the group with its vibration, bearing and temperature children first and then adds the
 * finished tree to the project under m_parent.
 */
#include "app/DlgNewMeasurementPointWizard.h"

#include "app/ComboBoxItems.h"
#include "app/DialogTexts.h"
#include "core/lib/translate/Translate.h"
#include "model/MeasurementGroupNode.h"
#include "model/Project.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/Units.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/Numbers.h"
#include "platform/ui/ComboBox.h"

namespace
{

using Pages = CNodeWizardPages;

// Control ids are unique only within a page: 1005 is the horizontal slot on page 327, the worn
// level on pages 329 and 343 and the temperature slot on page 328. A helper called with the wrong
// page would reach a different control.
constexpr int kUnitList = 1009;
// The bearing measurement gets this fixed unit; the unit list on the directions page applies to
// the direction measurements only.
constexpr int kBearingConditionUnit = 0x1104;
// Lifts temperature slots out of the range used for vibration: 7 is stored as 1007.
constexpr int kTemperatureSlotBase = 1000;

// Page 327: each direction's check box, storage-slot edit and info text.
struct SDirectionControls
{
    int box;
    int slotEdit;
    int info;
};
constexpr SDirectionControls kHorizontal{1012, 1005, 1025};
constexpr SDirectionControls kVertical{1013, 1006, 1026};
constexpr SDirectionControls kAxial{1011, 1004, 1024};
constexpr SDirectionControls kDirections[] = {kHorizontal, kVertical, kAxial};

// Page 329.
constexpr int kStandardButton = 1012;
constexpr int kManualButton = 1013;
constexpr int kLevelControls[] = {1004, 1005, 1006, 1016, 1017, 1018, 1019};
// Pages 329 and 343: warning, worn and alarm.
constexpr int kWarningEdit = 1004;
constexpr int kWornEdit = 1005;
constexpr int kAlarmEdit = 1006;

// Page 343.
constexpr int kBearingLevelControls[] = {1016, 1017, 1018, 1019, 1004, 1005, 1006, 1022, 1023, 1024};
constexpr int kBearingInfo = 1020;

// Page 328.
constexpr int kPerPointBox = 1011;
constexpr int kPerDirectionBox = 1012;
constexpr int kTemperatureSlotEdit = 1005;

// Pages 329 and 343 use the same ids for their three level edits, so the page passed in decides
// which set is written.
void ShowLevels(CWnd& page, double warning, double worn, double alarm)
{
    page.SetDlgItemText(kWarningEdit, Pages::FormatLevel(warning));
    page.SetDlgItemText(kWornEdit, Pages::FormatLevel(worn));
    page.SetDlgItemText(kAlarmEdit, Pages::FormatLevel(alarm));
}

void ReadLevels(const CWnd& page, double& warning, double& worn, double& alarm)
{
    warning = Pages::ReadLevel(page, kWarningEdit);
    worn = Pages::ReadLevel(page, kWornEdit);
    alarm = Pages::ReadLevel(page, kAlarmEdit);
}

} // namespace

CDlgNewMeasurementPointWizard::CDlgNewMeasurementPointWizard(CWnd* parent)
    : CBaseWizard(kTemplateId, parent)
{
}

BOOL CDlgNewMeasurementPointWizard::OnInitDialog()
{
    CBaseWizard::OnInitDialog();
    ApplyDialogTexts(*this, kTemplateId);
    // The directions page has to come before the bearing page, because OnBearingPage reads
    // m_horizontalWanted, which is set when the directions page is left.
    Pages::StartPages(*this,
                      {kNamePage, kDirectionsPage, kLevelsPage, kBearingPage, kTemperaturePage, kTargetPage});
    return TRUE;
}

LRESULT CDlgNewMeasurementPointWizard::OnPageCallback(HWND pageWindow, int pageId, UINT message,
                                                      WPARAM wParam, LPARAM lParam)
{
    CWnd* page = Pages::GetCallbackPage(pageWindow, pageId, message, wParam);
    if (page == nullptr)
        return 0;
    switch (pageId)
    {
    case kNamePage:
        Pages::HandleNamePage(*this, *page, message, wParam, lParam, m_fields);
        break;
    case kDirectionsPage:
        OnDirectionsPage(*page, message, wParam);
        break;
    case kLevelsPage:
        OnLevelsPage(*page, message, wParam);
        break;
    case kBearingPage:
        OnBearingPage(*page, message, wParam);
        break;
    case kTemperaturePage:
        OnTemperaturePage(*page, message, wParam);
        break;
    case kTargetPage:
        OnTargetPage(*page, message, wParam, lParam);
        break;
    default:
        break;
    }
    return 0;
}

// Handles the one-time set-up, then ticks and typing, then page changes. The check boxes are
// restored from the fields on every activation, while the unit list is filled once and the slot
// edits are not rewritten here.
void CDlgNewMeasurementPointWizard::OnDirectionsPage(CWnd& page, UINT message, WPARAM wParam)
{
    if (message == WM_INITDIALOG)
    {
        if (CComboBox* units = Pages::GetCombo(page, kUnitList))
        {
            CComboBoxItems items(*units);
            FillUnitCombo(items, m_vibrationUnit);
        }
        for (const SDirectionControls& direction : kDirections)
            Pages::LimitSlotEdit(page, direction.slotEdit);
        return;
    }
    for (const SDirectionControls& direction : kDirections)
    {
        if (Pages::IsClick(message, wParam, direction.box))
        {
            // The edit follows the state of the box after the click; unticking disables it but
            // leaves its text in place.
            Pages::EnableControl(page, direction.slotEdit, page.IsDlgButtonChecked(direction.box) != 0);
            return;
        }
        if (Pages::IsEditChange(message, wParam, direction.slotEdit))
        {
            ShowChannelInUse(page, direction.slotEdit);
            return;
        }
    }
    if (message != WM_PAGESET)
        return;
    const auto wanted = [&](const SDirectionControls& direction)
    { return page.IsDlgButtonChecked(direction.box) != 0; };
    if (wParam == PSC_ACTIVATE)
    {
        page.CheckDlgButton(kHorizontal.box, m_horizontalWanted ? BST_CHECKED : BST_UNCHECKED);
        page.CheckDlgButton(kVertical.box, m_verticalWanted ? BST_CHECKED : BST_UNCHECKED);
        page.CheckDlgButton(kAxial.box, m_axialWanted ? BST_CHECKED : BST_UNCHECKED);
    }
    else if (wParam == PSC_LEAVE)
    {
        m_horizontalWanted = wanted(kHorizontal);
        m_verticalWanted = wanted(kVertical);
        m_axialWanted = wanted(kAxial);
        // Slots are read for unticked directions too; OnOK uses a slot only together with its
        // wanted flag.
        m_horizontalSlot = Pages::ReadSlot(page, kHorizontal.slotEdit);
        m_verticalSlot = Pages::ReadSlot(page, kVertical.slotEdit);
        m_axialSlot = Pages::ReadSlot(page, kAxial.slotEdit);
        // The current unit is passed as the fallback, so a list without a selection does not
        // change it.
        m_vibrationUnit = Pages::GetSelectedData(page, kUnitList, m_vibrationUnit);
    }
}

// The slot is looked up exactly as typed; a slot that another measurement holds is told, not refused.
void CDlgNewMeasurementPointWizard::ShowChannelInUse(CWnd& page, int editId)
{
    int infoId = 0;
    for (const SDirectionControls& direction : kDirections)
    {
        if (direction.slotEdit == editId)
            infoId = direction.info;
    }
    const CString text = Pages::GetText(page, editId);
    CProject* project = Pages::GetCurrentProject();
    // An empty edit is kept away from _wtoi, which would turn it into a look-up of channel 0. With
    // no holder the info stays empty, and writing it below clears an earlier message.
    const CMeasurementNode* holder =
        !text.IsEmpty() && project != nullptr ? project->FindNodeByChannel(_wtoi(text)) : nullptr;
    CString info;
    if (holder != nullptr)
        info.Format(u"Channel [%d] used by %s", _wtoi(text), holder->GetName());
    page.SetDlgItemText(infoId, info);
}

// The choice made here takes effect in CreateDirectionMeasurement, which writes the three levels
// to a vibration node only when m_manualLevels is set.
void CDlgNewMeasurementPointWizard::OnLevelsPage(CWnd& page, UINT message, WPARAM wParam)
{
    if (Pages::IsClick(message, wParam, kStandardButton) || Pages::IsClick(message, wParam, kManualButton))
    {
        const bool manual = LOWORD(wParam) == kManualButton;
        for (const int id : kLevelControls)
            Pages::EnableControl(page, id, manual);
        return;
    }
    if (Pages::IsPageCode(message, wParam, PSC_ACTIVATE))
    {
        page.CheckRadioButton(kStandardButton, kManualButton,
                              m_manualLevels ? kManualButton : kStandardButton);
        ShowLevels(page, m_warning, m_worn, m_alarm);
        return;
    }
    if (!Pages::IsPageCode(message, wParam, PSC_LEAVE))
        return;
    // Standard levels leave the typed ones alone: they are not used, and come back with the manual choice.
    m_manualLevels = page.IsDlgButtonChecked(kManualButton) != 0;
    if (m_manualLevels)
        ReadLevels(page, m_warning, m_worn, m_alarm);
}

void CDlgNewMeasurementPointWizard::OnBearingPage(CWnd& page, UINT message, WPARAM wParam)
{
    if (Pages::IsPageCode(message, wParam, PSC_ACTIVATE))
    {
        // Recomputed on each activation, so a changed horizontal box is picked up when the user
        // comes forward again. The page shows either the level controls or the info text, never
        // both.
        m_bearingWanted = m_horizontalWanted;
        for (const int id : kBearingLevelControls)
            Pages::ShowControl(page, id, m_bearingWanted);
        Pages::ShowControl(page, kBearingInfo, !m_bearingWanted);
        ShowLevels(page, m_bearingWarning, m_bearingWorn, m_bearingAlarm);
        return;
    }
    // The levels are read even while their controls are hidden; the edits were filled on
    // activation, so they still hold text to read.
    if (Pages::IsPageCode(message, wParam, PSC_LEAVE))
        ReadLevels(page, m_bearingWarning, m_bearingWorn, m_bearingAlarm);
}

// The two boxes are independent: ticking both gives the point a temperature of its own and one
// more under each wanted direction. Only the point's temperature takes a slot, which is why the
// slot edit follows the per-point box alone.
void CDlgNewMeasurementPointWizard::OnTemperaturePage(CWnd& page, UINT message, WPARAM wParam)
{
    if (message == WM_INITDIALOG)
    {
        if (CComboBox* units = Pages::GetCombo(page, kUnitList))
        {
            CComboBoxItems items(*units);
            FillTemperatureUnitCombo(items, UNIT_CELSIUS);
        }
        Pages::LimitSlotEdit(page, kTemperatureSlotEdit);
        return;
    }
    const auto enableSlot = [&page]
    { Pages::EnableControl(page, kTemperatureSlotEdit, page.IsDlgButtonChecked(kPerPointBox) != 0); };
    if (Pages::IsClick(message, wParam, kPerPointBox) || Pages::IsClick(message, wParam, kPerDirectionBox))
    {
        enableSlot();
        return;
    }
    if (Pages::IsPageCode(message, wParam, PSC_ACTIVATE))
    {
        page.CheckDlgButton(kPerPointBox, m_temperaturePerPoint ? BST_CHECKED : BST_UNCHECKED);
        page.CheckDlgButton(kPerDirectionBox, m_temperaturePerDirection ? BST_CHECKED : BST_UNCHECKED);
        // The slot belongs to the point's temperature: it can be typed whenever that one is wanted.
        enableSlot();
        return;
    }
    if (!Pages::IsPageCode(message, wParam, PSC_LEAVE))
        return;
    m_temperaturePerPoint = page.IsDlgButtonChecked(kPerPointBox) != 0;
    m_temperaturePerDirection = page.IsDlgButtonChecked(kPerDirectionBox) != 0;
    m_temperatureSlot = Pages::ReadSlot(page, kTemperatureSlotEdit);
    m_temperatureUnit = Pages::GetSelectedData(page, kUnitList, m_temperatureUnit);
}

// A selected tree entry may carry no node: m_parent then becomes empty and Finish is still
// enabled, which makes the point a root node. CDlgNewMeasurementNodeWizard differs here, since its
// Finish needs an actual node.
void CDlgNewMeasurementPointWizard::OnTargetPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        Pages::CreateTargetTree(m_targetTree, page, Pages::GetCurrentProject(), m_parent.Get());
        return;
    }
    if (!Pages::IsFromControl(message, wParam, lParam, Pages::kTreePlace))
        return;
    CMeasurementNode* node = nullptr;
    const bool selected = Pages::GetTreeSelection(m_targetTree, &node);
    if (selected)
        Pages::AssignNodeRef(m_parent, node);
    ChangeEnabledButtons(WB_FINISH, selected ? static_cast<unsigned>(WB_FINISH) : 0U);
}

void CDlgNewMeasurementPointWizard::OnOK()
{
    // Enter on a page before the last must not make a node.
    if ((GetEnabledButtons() & WB_FINISH) == 0)
        return;
    CString name = m_fields.name;
    // Trimming comes first so that a name made of blanks counts as empty; in that case no point is
    // built and only the base class's OnOK runs.
    name.Trim();
    if (!name.IsEmpty())
    {
        CRefPtr<CMeasurementNode> point(new CMeasurementGroupNode(GROUP_MEASUREMENT_GROUP));
        point->SetName(name);
        point->SetDescription(m_fields.description);
        // The order of this table is the order in which the children are added. With horizontal
        // and axial wanted, the point gets two vibration nodes, horizontal first.
        const std::pair<bool, std::pair<int, int>> directions[] = {
            {m_horizontalWanted, {DIRECTION_HORIZONTAL, m_horizontalSlot}},
            {m_verticalWanted, {DIRECTION_VERTICAL, m_verticalSlot}},
            {m_axialWanted, {DIRECTION_AXIAL, m_axialSlot}},
        };
        for (const auto& [wanted, direction] : directions)
        {
            if (wanted)
                CreateDirectionMeasurement(point.Get(), direction.first,
                                           Pages::DirectionText(direction.first), m_vibrationUnit,
                                           direction.second, m_temperaturePerDirection, m_temperatureUnit);
        }
        if (m_bearingWanted)
        {
            // This node takes the levels of the bearing page whatever m_manualLevels says, and it
            // is given neither a direction nor a storage slot.
            const CRefPtr<CVibrationMeasurementNode> bearing(new CVibrationMeasurementNode());
            bearing->SetName(TranslateText(u"[T_BEARING_CONDITION]", u"Bearing condition [") + name + u"]");
            bearing->SetUnit(kBearingConditionUnit);
            bearing->SetWarning(m_bearingWarning);
            bearing->SetWorn(m_bearingWorn);
            bearing->SetAlarm(m_bearingAlarm);
            // The type tells this node apart from the direction measurements, which are of the
            // same class.
            bearing->SetMeasurementType(MEASUREMENT_BEARING_CONDITION);
            (void)point->AddChild(bearing.Get());
        }
        if (m_temperaturePerPoint)
        {
            const CRefPtr<CTemperatureMeasurementNode> temperature(new CTemperatureMeasurementNode());
            CString temperatureName;
            temperatureName.Format(u"Temperature [%s]", name);
            temperature->SetName(temperatureName);
            // Without this check an unset -1 would be stored as 999, below the temperature range.
            // A typed 7 becomes 1007 and a typed 0 becomes 1000.
            if (m_temperatureSlot != -1)
                temperature->SetStorageSlot(m_temperatureSlot + kTemperatureSlotBase);
            temperature->SetUnit(m_temperatureUnit);
            (void)point->AddChild(temperature.Get());
        }
        // Only the group is handed over; its children are already attached and arrive with it.
        if (CProject* project = Pages::GetCurrentProject())
            (void)project->AddNode(point.Get(), m_parent.Get());
        Pages::ReleaseRefPtr(point);
    }
    CBaseWizard::OnOK();
}

// The levels come from the members, everything else from the arguments. The point must already
// have its name, because the name of the temperature is built from it.
void CDlgNewMeasurementPointWizard::CreateDirectionMeasurement(CMeasurementNode* point, int direction,
                                                               const CString& name, int unit, int slot,
                                                               bool temperaturePerDirection,
                                                               int temperatureUnit)
{
    if (point == nullptr)
        return;
    const CRefPtr<CVibrationMeasurementNode> vibration(new CVibrationMeasurementNode());
    vibration->SetName(name);
    vibration->SetUnit(unit);
    vibration->SetDirection(direction);
    // 0 is a slot of its own here; -1 leaves none.
    vibration->SetStorageSlot(slot);
    // Without manual levels the node keeps the levels it was constructed with.
    if (m_manualLevels)
    {
        vibration->SetWarning(m_warning);
        vibration->SetWorn(m_worn);
        vibration->SetAlarm(m_alarm);
    }
    // The temperature hangs under the vibration node, not directly under the point, and gets no
    // slot. For a point Motor and a direction name Axial it is called "Temperature [Motor:Axial]".
    if (temperaturePerDirection)
    {
        const CRefPtr<CTemperatureMeasurementNode> temperature(new CTemperatureMeasurementNode());
        CString temperatureName;
        temperatureName.Format(u"Temperature [%s:%s]", point->GetName(), name);
        temperature->SetName(temperatureName);
        temperature->SetUnit(temperatureUnit);
        (void)vibration->AddChild(temperature.Get());
    }
    (void)point->AddChild(vibration.Get());
}
