/*
 * Runs a three-page wizard that creates a single temperature or vibration measurement. Page
 * messages arrive in OnPageCallback and go to one handler per page, which copies the user's
 * choices into member fields. The kind page comes first because the slot check on the name page
 * and the build in OnOK both branch on m_kind. The target page keeps m_pParent in step with the
 * tree selection and switches Finish, and OnOK builds the node and hands it to the project only
 * while Finish is enabled.
 */
#include "app/DlgNewMeasurementNodeWizard.h"

#include "app/ComboBoxItems.h"
#include "app/DialogTexts.h"
#include "core/lib/translate/Translate.h"
#include "model/Project.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/Units.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/Numbers.h"
#include "platform/ui/ComboBox.h"

namespace
{

constexpr int kTemperatureButton = 1012;
constexpr int kVibrationButton = 1013;
constexpr int kTemperatureUnitList = 1009;
constexpr int kVibrationUnitList = 1010;
constexpr int kDirectionList = 1014;
constexpr int kSlotEdit = 1006;
constexpr int kSlotInfo = 1024;
constexpr int kDefaultVibrationUnit = 0x2102;
// Temperature slots are stored 1000 above the number the user types, so channel 5 is kept as 1005
// for a temperature and as 5 for a vibration, and the two do not clash.
constexpr int kTemperatureSlotBase = 1000;

using Pages = CNodeWizardPages;

void FillDirections(CComboBox& combo, int selected)
{
    // The loop relies on the direction constants being consecutive from DIRECTION_FREE to
    // DIRECTION_VERTICAL.
    for (int direction = DIRECTION_FREE; direction <= DIRECTION_VERTICAL; ++direction)
    {
        // The direction is attached to the index AddString returned, so reading a choice back does
        // not depend on where the list placed the entry.
        const int index = combo.AddString(Pages::DirectionText(direction));
        (void)combo.SetItemData(index, static_cast<DWORD_PTR>(direction));
        if (direction == selected)
            (void)combo.SetCurSel(index);
    }
}

} // namespace

CDlgNewMeasurementNodeWizard::CDlgNewMeasurementNodeWizard(CWnd* parent)
    : CBaseWizard(kTemplateId, parent)
{
}

BOOL CDlgNewMeasurementNodeWizard::OnInitDialog()
{
    CBaseWizard::OnInitDialog();
    ApplyDialogTexts(*this, kTemplateId);
    Pages::StartPages(*this, {kKindPage, kNamePage, kTargetPage});
    return TRUE;
}

LRESULT CDlgNewMeasurementNodeWizard::OnPageCallback(HWND pageWindow, int pageId, UINT message, WPARAM wParam,
                                                     LPARAM lParam)
{
    CWnd* page = Pages::GetCallbackPage(pageWindow, pageId, message, wParam);
    if (page == nullptr)
        return 0;
    switch (pageId)
    {
    case kKindPage:
        OnKindPage(*page, message, wParam);
        break;
    case kNamePage:
        OnNamePage(*page, message, wParam, lParam);
        break;
    case kTargetPage:
        OnTargetPage(*page, message, wParam, lParam);
        break;
    default:
        break;
    }
    return 0;
}

void CDlgNewMeasurementNodeWizard::OnKindPage(CWnd& page, UINT message, WPARAM wParam)
{
    if (message == WM_INITDIALOG)
    {
        // CheckRadioButton clears the ids from its first to its second argument before checking
        // the third, so no unrelated button may get an id between the two.
        page.CheckRadioButton(kTemperatureButton, kVibrationButton, kTemperatureButton);
        return;
    }
    if (Pages::IsClick(message, wParam, kTemperatureButton) ||
        Pages::IsClick(message, wParam, kVibrationButton))
    {
        // For a click the low word of wParam is the control's id, so the button just clicked
        // decides which lists are enabled.
        const bool vibration = LOWORD(wParam) == kVibrationButton;
        Pages::EnableControl(page, kTemperatureUnitList, !vibration);
        Pages::EnableControl(page, kVibrationUnitList, vibration);
        Pages::EnableControl(page, kDirectionList, vibration);
        return;
    }
    if (Pages::IsPageCode(message, wParam, PSC_ACTIVATE))
    {
        FillKindLists(page);
        return;
    }
    if (!Pages::IsPageCode(message, wParam, PSC_LEAVE))
        return;
    // The choice is committed only on leaving the page. m_unit serves both kinds and has to be
    // read together with m_kind; a direction of -1 says that a temperature has none.
    if (page.IsDlgButtonChecked(kTemperatureButton) != 0)
    {
        m_kind = kKindTemperature;
        m_unit = Pages::GetSelectedData(page, kTemperatureUnitList, UNIT_CELSIUS);
        m_direction = -1;
    }
    else if (page.IsDlgButtonChecked(kVibrationButton) != 0)
    {
        m_kind = kKindVibration;
        m_unit = Pages::GetSelectedData(page, kVibrationUnitList, kDefaultVibrationUnit);
        m_direction = Pages::GetSelectedData(page, kDirectionList, DIRECTION_VERTICAL);
    }
}

// The lists are filled anew on every activation, showing what was chosen before (the defaults at first).
void CDlgNewMeasurementNodeWizard::FillKindLists(CWnd& page) const
{
    // m_unit belongs to the current kind alone, so it may preselect only that kind's list; the
    // other list gets its default.
    const bool vibration = m_kind == kKindVibration;
    if (CComboBox* units = Pages::GetCombo(page, kVibrationUnitList))
    {
        units->ResetContent();
        CComboBoxItems items(*units);
        FillUnitCombo(items, vibration ? m_unit : kDefaultVibrationUnit);
    }
    if (CComboBox* directions = Pages::GetCombo(page, kDirectionList))
    {
        directions->ResetContent();
        FillDirections(*directions, vibration && m_direction >= 0 ? m_direction : DIRECTION_VERTICAL);
    }
    if (CComboBox* temperature = Pages::GetCombo(page, kTemperatureUnitList))
    {
        temperature->ResetContent();
        CComboBoxItems items(*temperature);
        FillTemperatureUnitCombo(items, m_kind == kKindTemperature ? m_unit : UNIT_CELSIUS);
    }
}

void CDlgNewMeasurementNodeWizard::OnNamePage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The shared handler sees each message first and looks after m_fields; the branches below add
    // only the slot.
    Pages::HandleNamePage(*this, page, message, wParam, lParam, m_fields);
    if (message == WM_INITDIALOG)
        Pages::LimitSlotEdit(page, kSlotEdit);
    else if (Pages::IsEditChange(message, wParam, kSlotEdit))
        ShowSlotInUse(page);
    else if (Pages::IsPageCode(message, wParam, PSC_LEAVE))
        m_storageSlot = Pages::ReadSlot(page, kSlotEdit);
}

// A slot that another measurement holds is told, not refused.
void CDlgNewMeasurementNodeWizard::ShowSlotInUse(CWnd& page)
{
    const CString text = Pages::GetText(page, kSlotEdit);
    if (text.IsEmpty())
        return;
    const int slot = _wtoi(text);
    if (m_kind != kKindTemperature && m_kind != kKindVibration)
    {
        page.SetDlgItemText(kSlotInfo, u"");
        return;
    }
    // With 12 typed, a temperature looks up 1012 and a vibration 12, while the message shows 12
    // for both.
    const int stored = m_kind == kKindTemperature ? slot + kTemperatureSlotBase : slot;
    CProject* project = Pages::GetCurrentProject();
    const CMeasurementNode* holder = project != nullptr ? project->FindNodeByChannel(stored) : nullptr;
    CString info;
    if (holder != nullptr)
        info.Format(u"Selected instrument channel [%d] is already in use by %s", slot, holder->GetName());
    // Without a holder the text is empty, which clears a message left by an earlier slot.
    page.SetDlgItemText(kSlotInfo, info);
}

void CDlgNewMeasurementNodeWizard::OnTargetPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        Pages::CreateTargetTree(m_targetTree, page, Pages::GetCurrentProject(), m_pParent);
        return;
    }
    if (Pages::IsPageCode(message, wParam, PSC_BUTTONS))
    {
        // Coming back to the page, Finish follows the selection as it did when it was made.
        auto* buttons = reinterpret_cast<int*>(lParam);
        CMeasurementNode* node = nullptr;
        // The flags are changed in place and the other bits are kept. When the tree reports no
        // selection, Finish stays as it came in; Next is cleared in either case because this is
        // the last page.
        if (buttons != nullptr && Pages::GetTreeSelection(m_targetTree, &node))
            *buttons = node != nullptr ? *buttons | WB_FINISH : *buttons & ~static_cast<int>(WB_FINISH);
        if (buttons != nullptr)
            *buttons &= ~static_cast<int>(WB_NEXT);
        return;
    }
    if (!Pages::IsFromControl(message, wParam, lParam, Pages::kTreePlace))
        return;
    CMeasurementNode* node = nullptr;
    // Selecting an entry without a node sets m_pParent to null and switches Finish off, so OnOK
    // then stops at its first check.
    if (Pages::GetTreeSelection(m_targetTree, &node))
        m_pParent = node;
    ChangeEnabledButtons(WB_FINISH, node != nullptr ? static_cast<unsigned>(WB_FINISH) : 0U);
}

void CDlgNewMeasurementNodeWizard::OnOK()
{
    // Enter on a page before the last, or with a target that takes no measurement, makes nothing.
    if ((GetEnabledButtons() & WB_FINISH) == 0)
        return;
    CRefPtr<CMeasurementNode> node;
    if (m_kind == kKindTemperature)
    {
        auto* temperature = new CTemperatureMeasurementNode();
        node = temperature;
        temperature->SetUnit(m_unit);
    }
    else if (m_kind == kKindVibration)
    {
        auto* vibration = new CVibrationMeasurementNode();
        node = vibration;
        vibration->SetUnit(m_unit);
        vibration->SetDirection(m_direction);
    }
    if (node)
    {
        node->SetName(m_fields.name);
        node->SetDescription(m_fields.description);
        // The initial -1 and a typed 0 both leave the node's slot untouched; a typed 3 becomes
        // 1003 for a temperature and stays 3 for a vibration.
        if (m_storageSlot > 0)
            node->SetStorageSlot(m_kind == kKindTemperature ? m_storageSlot + kTemperatureSlotBase
                                                            : m_storageSlot);
        CProject* project = Pages::GetCurrentProject();
        if (project == nullptr || !project->AddNode(node.Get(), m_pParent))
        {
            MessageBox(TranslateText(u"[M_INTERNAL_ERROR]", u"Internal error"), u"", MB_OK | MB_ICONERROR);
            Pages::ReleaseRefPtr(node);
            return;
        }
    }
    CBaseWizard::OnOK();
}
