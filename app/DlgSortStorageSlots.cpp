/*
 * Lets the user arrange a project's measurements in instrument storage slots, vibration or
 * temperature at a time, as m_mode says. FillList builds the numbered slot rows and, after them,
 * rows for the unassigned measurements; each row's item data holds its node or null. Moving,
 * assigning and unassigning only shift nodes between rows, and OnOK turns the row labels into
 * stored slots. Resetting duplicates and auto-assigning write into the project directly, through
 * visitors run by its ForEach, and the list is then filled from the stored slots.
 */
#include "app/DlgSortStorageSlots.h"

#include "app/DialogTexts.h"
#include "app/LumivaneApp.h"
#include "core/lib/translate/Translate.h"
#include "core/lib/utils/StringUtils.h"
#include "model/Project.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/Numbers.h"

#include <algorithm>

namespace
{

// Temperature slots are stored above this base, so the temperature row labelled 5 stands for slot
// 1005.
constexpr int kTemperatureSlotBase = 1000;
// The text in this column tells the two kinds of row apart: a slot row has a number here even
// without a node, an unassigned row has an empty text.
constexpr int kColumnSlot = 0;
constexpr int kColumnName = 1;
constexpr int kColumnHeld = 2;
constexpr int kColumnLocation = 3;
constexpr int kColumnDirection = 4;

// A null node gives false, since dynamic_cast passes null through. Bearing conditions share the
// node type and are told apart only by IsBearingCondition.
bool IsStandardVibration(const CMeasurementNode* node)
{
    const auto* vibration = dynamic_cast<const CVibrationMeasurementNode*>(node);
    return vibration != nullptr && node->GetNodeType() == NODE_VIBRATION && !vibration->IsBearingCondition();
}

bool IsBearingVibration(const CMeasurementNode* node)
{
    const auto* vibration = dynamic_cast<const CVibrationMeasurementNode*>(node);
    return vibration != nullptr && node->GetNodeType() == NODE_VIBRATION && vibration->IsBearingCondition();
}

bool IsUnassignedSlot(int32_t slot)
{
    return slot == -1 || slot < 1;
}

// The number the node has stored, not that of its row: after a move the column still shows the old
// slot until OnOK has written the new one. A stored 1005 shows as 5, and -1 as an empty text.
CString HeldSlotText(const CMeasurementNode* node)
{
    const int32_t slot = node->GetStorageSlot();
    return slot == -1 ? CString() : FormatString(u"%d", SlotDisplayNumber(slot));
}

CString DirectionTextOf(const CMeasurementNode* node)
{
    const auto* vibration = dynamic_cast<const CVibrationMeasurementNode*>(node);
    return vibration != nullptr ? vibration->GetDirectionText() : CString();
}

// The row of an unassigned measurement, at the end of the list.
int AddUnassignedRow(lib::gui::CListCtrlEx& list, CMeasurementNode* node, const CString& held)
{
    // The slot text must stay empty here, because IsFilledSlotRow, OnAssign and OnOK recognise an
    // unassigned row by it.
    const int row = list.InsertItemWithData(CString(), reinterpret_cast<DWORD_PTR>(node),
                                            CDlgSortStorageSlots::kUnassignedGroup);
    if (row < 0)
        return row;
    list.SetItemText(row, kColumnName, node->GetName());
    list.SetItemText(row, kColumnHeld, held);
    list.SetItemText(row, kColumnLocation, GetParentAndName(node));
    list.SetItemText(row, kColumnDirection, DirectionTextOf(node));
    return row;
}

// The last node in walk order that holds the slot and has the wanted node type.
struct SMatchSlotOfType
{
    int32_t wanted = -1;
    int32_t nodeType = NODE_VIBRATION;
    CMeasurementNode* found = nullptr;
};

// Carries on after a match, so a later holder of the same slot replaces an earlier one.
int MatchSlotOfTypeCallback(CMeasurementNode* node, void* user)
{
    auto* match = static_cast<SMatchSlotOfType*>(user);
    if (node->GetStorageSlot() == match->wanted && node->GetNodeType() == match->nodeType)
        match->found = node;
    return 1;
}

// Auto-assigning leaves bearing conditions as they are, so their slots are gathered first and
// NextFreeNumber steps over them.
int CollectBearingSlots(CMeasurementNode* node, void* user)
{
    if (IsBearingVibration(node) && node->GetStorageSlot() >= 1)
        static_cast<SAutoAssign*>(user)->taken.push_back(node->GetStorageSlot());
    return 1;
}

} // namespace

// Folds slots above 1000 back into 1 to 1000: 1001 gives 1, 2000 gives 1000 and 2001 gives 1
// again. Slots up to 1000 come back unchanged, zero and negative ones included.
int SlotDisplayNumber(int slot)
{
    if (slot <= 1000)
        return slot;
    return ((slot - 1001) % 1000) + 1;
}

// Two levels at most, the outer one first: a node in B, which lies in A, gives A\B. A parent
// without a parent of its own gives just its name, and a null node or one without parent an empty
// text.
CString GetParentAndName(const CMeasurementNode* node)
{
    const CMeasurementNode* parent = node != nullptr ? node->GetParent() : nullptr;
    if (parent == nullptr)
        return CString();
    const CMeasurementNode* grandparent = parent->GetParent();
    if (grandparent == nullptr)
        return parent->GetName();
    return grandparent->GetName() + u"\\" + parent->GetName();
}

int AddUnassignedVibrationNode(CMeasurementNode* node, void* list)
{
    if (!IsStandardVibration(node) || !IsUnassignedSlot(node->GetStorageSlot()))
        return 1;
    // Only slots below 1 get this far, so -1 shows as an empty text and 0 as "0", with no base to
    // take off.
    const int32_t slot = node->GetStorageSlot();
    (void)AddUnassignedRow(*static_cast<lib::gui::CListCtrlEx*>(list), node,
                           slot == -1 ? CString() : FormatString(u"%d", slot));
    return 1;
}

int AddUnassignedTemperatureNode(CMeasurementNode* node, void* list)
{
    if (node->GetNodeType() != NODE_TEMPERATURE || !IsUnassignedSlot(node->GetStorageSlot()))
        return 1;
    (void)AddUnassignedRow(*static_cast<lib::gui::CListCtrlEx*>(list), node, HeldSlotText(node));
    return 1;
}

// The first holder in walk order keeps its slot; each later one of the same node type is set to -1
// and counted for the message.
int ResetDuplicateSlotVisitor(CMeasurementNode* node, void* user)
{
    auto* reset = static_cast<SResetDuplicateSlots*>(user);
    const int32_t slot = node->GetStorageSlot();
    // Measurements without a slot must leave here, or the second one with -1 would count as a
    // duplicate.
    if (SlotDisplayNumber(slot) <= 0)
        return 1;
    // The node type goes above the low 16 bits, so equal slots of different types do not clash,
    // while two vibration measurements on slot 5 do. Bearing conditions compete with the other
    // vibration measurements, as they have the same type. The 64-bit key keeps the product from
    // overflowing.
    const int64_t key = static_cast<int64_t>(node->GetNodeType()) * 65536 + slot;
    if (reset->keys.insert(key).second)
        return 1;
    node->SetStorageSlot(-1);
    node->SetModifiedFlag(true);
    ++reset->count;
    return 1;
}

namespace
{

// The next number of the counter that no measurement left alone holds.
int32_t NextFreeNumber(SAutoAssign& assign)
{
    // With the counter at 3 and slots 3 and 4 taken, this gives 5 and leaves the counter at 6 for
    // the next call.
    while (std::find(assign.taken.begin(), assign.taken.end(), assign.counter) != assign.taken.end())
        ++assign.counter;
    return assign.counter++;
}

} // namespace

// Renumbers every standard vibration measurement it meets in walk order, whether or not it had a
// slot. CollectBearingSlots has to run over the project before this.
int AutoAssignVibrationVisitor(CMeasurementNode* node, void* user)
{
    if (IsStandardVibration(node))
        node->SetStorageSlot(NextFreeNumber(*static_cast<SAutoAssign*>(user)));
    return 1;
}

int AutoAssignTemperatureVisitor(CMeasurementNode* node, void* user)
{
    if (node->GetNodeType() == NODE_TEMPERATURE)
        node->SetStorageSlot(NextFreeNumber(*static_cast<SAutoAssign*>(user)));
    return 1;
}

BEGIN_MESSAGE_MAP(CDlgSortStorageSlots, CBaseDialog)
ON_NOTIFY(LVN_ITEMCHANGED, CDlgSortStorageSlots::IDC_LIST, &CDlgSortStorageSlots::OnListItemChanged)
ON_BN_CLICKED(CDlgSortStorageSlots::IDC_MOVE_UP, &CDlgSortStorageSlots::OnMoveUp)
ON_BN_CLICKED(CDlgSortStorageSlots::IDC_MOVE_DOWN, &CDlgSortStorageSlots::OnMoveDown)
ON_BN_CLICKED(CDlgSortStorageSlots::IDC_ASSIGN, &CDlgSortStorageSlots::OnAssign)
ON_BN_CLICKED(CDlgSortStorageSlots::IDC_UNASSIGN, &CDlgSortStorageSlots::OnUnassign)
ON_BN_CLICKED(CDlgSortStorageSlots::IDC_AUTO_ASSIGN, &CDlgSortStorageSlots::OnAutoAssign)
ON_BN_CLICKED(CDlgSortStorageSlots::IDC_VIBRATION_SLOTS, &CDlgSortStorageSlots::OnVibrationSlots)
ON_BN_CLICKED(CDlgSortStorageSlots::IDC_TEMPERATURE_SLOTS, &CDlgSortStorageSlots::OnTemperatureSlots)
END_MESSAGE_MAP()

CDlgSortStorageSlots::CDlgSortStorageSlots(CWnd* parent)
    : CBaseDialog(IDD, parent)
{
}

CProject* CDlgSortStorageSlots::GetProject()
{
    CLumivaneApp* app = GetLumivaneApp();
    return app != nullptr ? app->GetCurrentProject() : nullptr;
}

BOOL CDlgSortStorageSlots::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    ApplyDialogTexts(*this, IDD);
    // The dialog works on the current project; there is nothing to sort without one.
    if (GetProject() == nullptr)
    {
        // The list is not attached to its control yet on this path, which is why other methods
        // test GetSafeHwnd before they use it.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    (void)m_list.SubclassDlgItem(IDC_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    m_list.DeleteAllItems();
    m_list.InsertColumn(kColumnSlot, u"", LVCFMT_LEFT, 40);
    m_list.InsertColumn(kColumnName, TranslateText(u"[T_NAME]", u"Name"), LVCFMT_LEFT, 200);
    m_list.InsertColumn(kColumnHeld, u"", LVCFMT_LEFT, 40);
    m_list.InsertColumn(kColumnLocation, TranslateText(u"[T_OBJECT]", u"Object"), LVCFMT_LEFT, 220);
    m_list.InsertColumn(kColumnDirection, u"", LVCFMT_LEFT, 75);
    // Each group goes first as it is added: the assigned slots come last so that they show on top.
    m_list.AddGroup(kUnassignedGroup, TranslateText(u"[T_UNASSIGNED_SLOTS]", u"Unassigned slots"));
    m_list.AddGroup(kAssignedGroup, TranslateText(u"[T_ASSIGNED_SLOTS]", u"Assigned slot"));
    // Has to come before FillList: a slot row shows a single node, and a second holder of the slot
    // would appear in neither group.
    ResetDuplicateSlots();
    FillList();
    CheckRadioButton(IDC_VIBRATION_SLOTS, IDC_TEMPERATURE_SLOTS, IDC_VIBRATION_SLOTS);
    return TRUE;
}

void CDlgSortStorageSlots::ResetDuplicateSlots()
{
    CProject* project = GetProject();
    if (project == nullptr)
        return;
    SResetDuplicateSlots reset;
    {
        // The inner block releases the lock before the message box, so the project is not held
        // while the user reads it.
        CSingleLock lock(*project, true);
        (void)project->ForEach(&ResetDuplicateSlotVisitor, &reset, true);
    }
    if (reset.count > 0)
        MessageBox(TranslateText(u"[M_SLOT_IN_USE]",
                                 u"Same slot used for multiple channels. Instrument slot reseted"),
                   u"Instrument slot...", MB_OK | MB_ICONERROR);
}

// The slot rows go in first and in order, so row index 0 is slot 1; FindFreeRow relies on their
// being the first kSlotRows rows.
void CDlgSortStorageSlots::FillList()
{
    CProject* project = GetProject();
    if (project == nullptr || m_list.GetSafeHwnd() == nullptr)
        return;
    const bool temperature = m_mode == 1;
    for (int slot = 1; slot <= kSlotRows; ++slot)
    {
        // Only measurements of the mode's kind fill its rows, so a temperature measurement holding a
        // vibration slot number is not renumbered as a vibration measurement.
        SMatchSlotOfType match;
        // The row labelled 5 looks for slot 5 in vibration mode and for 1005 in temperature mode.
        match.wanted = temperature ? slot + kTemperatureSlotBase : slot;
        match.nodeType = temperature ? NODE_TEMPERATURE : NODE_VIBRATION;
        (void)project->ForEach(&MatchSlotOfTypeCallback, &match, true);
        // A slot without a holder still gets its row, with a null node as item data, so that a
        // measurement can be moved or assigned into it.
        const int row = m_list.InsertItemWithData(FormatString(u"%d", slot),
                                                  reinterpret_cast<DWORD_PTR>(match.found), kAssignedGroup);
        if (row >= 0 && match.found != nullptr)
            SetRow(row, match.found);
    }
    (void)project->ForEach(temperature ? &AddUnassignedTemperatureNode : &AddUnassignedVibrationNode, &m_list,
                           true);
}

// Null for a slot row that has no measurement.
CMeasurementNode* CDlgSortStorageSlots::NodeOf(int row) const
{
    return reinterpret_cast<CMeasurementNode*>(m_list.GetItemData(row));
}

// Both tests are needed: an empty slot row has a label but no node, an unassigned row a node but
// no label.
bool CDlgSortStorageSlots::IsFilledSlotRow(int row) const
{
    return NodeOf(row) != nullptr && !m_list.GetItemText(row, kColumnSlot).IsEmpty();
}

// -1 when nothing or more than one row is selected, as the buttons work on one measurement.
int CDlgSortStorageSlots::GetSingleSelectedRow() const
{
    if (m_list.GetSafeHwnd() == nullptr || m_list.GetSelectedCount() != 1)
        return -1;
    return m_list.GetSelectedIndex();
}

// 1 for a slot row with a measurement, 0 for an unassigned row or an empty slot, and -1 without a
// single selection.
int CDlgSortStorageSlots::IsAssignedRowSelected() const
{
    const int row = GetSingleSelectedRow();
    if (row < 0)
        return -1;
    return IsFilledSlotRow(row) ? 1 : 0;
}

// Puts the node into the row, or clears the row for null. The slot column is left alone, so the
// number belongs to the row and the measurement takes on the number of the row it lands in.
void CDlgSortStorageSlots::SetRow(int row, CMeasurementNode* node)
{
    m_list.SetItemText(row, kColumnName, node != nullptr ? node->GetName() : CString());
    m_list.SetItemText(row, kColumnHeld, node != nullptr ? HeldSlotText(node) : CString());
    m_list.SetItemText(row, kColumnLocation, node != nullptr ? GetParentAndName(node) : CString());
    m_list.SetItemText(row, kColumnDirection,
                       node != nullptr && node->GetNodeType() == NODE_VIBRATION ? DirectionTextOf(node)
                                                                                : CString());
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(node));
}

// Looks only at the slot rows, which come first, and gives the lowest one without a measurement,
// or -1 when all are filled. The smaller of the two counts keeps the loop inside a shorter list.
int CDlgSortStorageSlots::FindFreeRow() const
{
    const int rows = std::min(kSlotRows, m_list.GetItemCount());
    for (int row = 0; row < rows; ++row)
    {
        if (NodeOf(row) == nullptr)
            return row;
    }
    return -1;
}

void CDlgSortStorageSlots::SelectRow(int row)
{
    m_list.SelectSingleItem(row);
    m_list.EnsureVisible(row, FALSE);
}

void CDlgSortStorageSlots::OnListItemChanged(NMHDR*, LRESULT* result)
{
    const int assigned = IsAssignedRowSelected();
    for (const int id : {IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_UNASSIGN})
    {
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(assigned != 0 ? TRUE : FALSE);
    }
    if (CWnd* button = GetDlgItem(IDC_ASSIGN))
        button->EnableWindow(assigned == 0 ? TRUE : FALSE);
    if (result != nullptr)
        *result = 0;
}

// Swaps the measurement with the content of the row above. With A on slot 4 and B on slot 3, A
// ends on 3 and B on 4; if slot 3 was empty, slot 4 becomes empty instead. The selection follows
// A, so repeated clicks carry it further up.
void CDlgSortStorageSlots::OnMoveUp()
{
    const int row = GetSingleSelectedRow();
    if (row <= 0 || !IsFilledSlotRow(row))
        return;
    CMeasurementNode* node = NodeOf(row);
    CMeasurementNode* above = NodeOf(row - 1);
    SetRow(row - 1, node);
    SetRow(row, above);
    SelectRow(row - 1);
}

void CDlgSortStorageSlots::OnMoveDown()
{
    const int row = GetSingleSelectedRow();
    // The last row has no row below to swap with.
    if (row < 0 || row >= m_list.GetItemCount() - 1 || !IsFilledSlotRow(row))
        return;
    CMeasurementNode* node = NodeOf(row);
    CMeasurementNode* below = NodeOf(row + 1);
    SetRow(row + 1, node);
    SetRow(row, below);
    SelectRow(row + 1);
}

void CDlgSortStorageSlots::OnAssign()
{
    const int row = GetSingleSelectedRow();
    CMeasurementNode* node = row > 0 ? NodeOf(row) : nullptr;
    if (node == nullptr || !m_list.GetItemText(row, kColumnSlot).IsEmpty())
        return;
    // The node was fetched above because the row index no longer leads to it after the deletion.
    m_list.DeleteItem(row);
    const int free = FindFreeRow();
    if (free < 0)
        return;
    SetRow(free, node);
    SelectRow(free);
}

void CDlgSortStorageSlots::OnUnassign()
{
    const int row = GetSingleSelectedRow();
    if (row <= 0 || !IsFilledSlotRow(row))
        return;
    CMeasurementNode* node = NodeOf(row);
    // Clears the node but leaves the row and its number, so the slot can be filled again. The
    // node's stored slot stays until OnOK sets it to -1.
    SetRow(row, nullptr);
    const int added = AddUnassignedRow(m_list, node, HeldSlotText(node));
    if (added >= 0)
        SelectRow(added);
}

// Unlike the move, assign and unassign buttons, this writes into the project at once and does not
// wait for OK.
void CDlgSortStorageSlots::OnAutoAssign()
{
    CProject* project = GetProject();
    if (project == nullptr)
        return;
    SAutoAssign assign;
    {
        CSingleLock lock(*project, true);
        if (m_mode == 1)
        {
            // Numbering starts at 1001, shown as 1. Nothing is gathered into the taken list in
            // this mode, so the numbers run on without gaps.
            assign.counter = kTemperatureSlotBase + 1;
            (void)project->ForEach(&AutoAssignTemperatureVisitor, &assign, true);
        }
        else
        {
            (void)project->ForEach(&CollectBearingSlots, &assign, true);
            (void)project->ForEach(&AutoAssignVibrationVisitor, &assign, true);
        }
    }
    RefillList();
}

void CDlgSortStorageSlots::OnVibrationSlots()
{
    m_mode = 0;
    RefillList();
}

void CDlgSortStorageSlots::OnTemperatureSlots()
{
    m_mode = 1;
    RefillList();
}

// Rebuilds the rows from the stored slots, so moves and assignments that OnOK has not written are
// dropped, also when the mode changes.
void CDlgSortStorageSlots::RefillList()
{
    m_list.DeleteAllItems();
    FillList();
}

void CDlgSortStorageSlots::OnOK()
{
    CProject* project = GetProject();
    if (project != nullptr && m_list.GetSafeHwnd() != nullptr)
    {
        // Only the rows of the current mode are in the list, so one base fits them all.
        const int32_t base = m_mode == 1 ? kTemperatureSlotBase : 0;
        // Held over the whole loop, so others who take the lock do not see a half-written order;
        // it is released before the base call.
        CSingleLock lock(*project, true);
        for (int row = 0; row < m_list.GetItemCount(); ++row)
        {
            CMeasurementNode* node = NodeOf(row);
            if (node == nullptr)
                continue;
            const CString label = m_list.GetItemText(row, kColumnSlot);
            // An empty label gives 0, which leads to the unassigned branch: there a stored slot of
            // 1 or more becomes -1, and a lower value stays as it is. In temperature mode the
            // label 5 stores 1005.
            const int number = _wtoi(label);
            if (number > 0)
                node->SetStorageSlot(number + base);
            else if (label.IsEmpty() && node->GetStorageSlot() >= 1)
                node->SetStorageSlot(-1);
        }
    }
    CBaseDialog::OnOK();
}
