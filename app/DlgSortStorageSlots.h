#pragma once

#include "app/BaseDialog.h"
#include "gui/lib/gui/ListCtrlEx.h"

#include <cstdint>
#include <set>
#include <vector>

class CMeasurementNode;
class CProject;

// The slot as shown: up to 1000 unchanged, above 1000 ((slot - 1001) mod 1000) + 1.
[[nodiscard]] int SlotDisplayNumber(int slot);
// The node's location: its parent's name, after the grandparent's name and a backslash when there is
// one; empty for a root node.
[[nodiscard]] CString GetParentAndName(const CMeasurementNode* node);

// Visitors of the project walk; each gives 1. The unassigned rows go into the list given as user data.
int AddUnassignedVibrationNode(CMeasurementNode* node, void* list);   // user: lib::gui::CListCtrlEx*
int AddUnassignedTemperatureNode(CMeasurementNode* node, void* list); // user: lib::gui::CListCtrlEx*
int ResetDuplicateSlotVisitor(CMeasurementNode* node, void* user);    // user: SResetDuplicateSlots*
int AutoAssignVibrationVisitor(CMeasurementNode* node, void* user);   // user: SAutoAssign*
int AutoAssignTemperatureVisitor(CMeasurementNode* node, void* user); // user: SAutoAssign*

// Shows which measurement owns each of the instrument's 100 vibration or temperature slots and lets the
// user reorder, assign, unassign and number them; the slots reach the project on OK. The duplicate reset at
// opening and Auto assign change the project at once.
class CDlgSortStorageSlots : public CBaseDialog
{
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 356;
    static constexpr int IDC_MOVE_UP = 1001;
    static constexpr int IDC_MOVE_DOWN = 1002;
    static constexpr int IDC_ASSIGN = 1003;
    static constexpr int IDC_UNASSIGN = 1004;
    static constexpr int IDC_AUTO_ASSIGN = 1005;
    static constexpr int IDC_LIST = 1025;
    static constexpr int IDC_VIBRATION_SLOTS = 1027;
    static constexpr int IDC_TEMPERATURE_SLOTS = 1028;
    static constexpr int kSlotRows = 100;
    static constexpr int kAssignedGroup = 0;
    static constexpr int kUnassignedGroup = 1;

    explicit CDlgSortStorageSlots(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    void ResetDuplicateSlots();
    void FillList();
    // -1 unless exactly one row is selected; then 1 for a slot row holding a node, else 0.
    [[nodiscard]] int IsAssignedRowSelected() const;
    void SetRow(int row, CMeasurementNode* node);
    // The first slot row without a node, or -1.
    [[nodiscard]] int FindFreeRow() const;

    void OnListItemChanged(NMHDR* header, LRESULT* result);
    void OnMoveUp();
    void OnMoveDown();
    void OnAssign();
    void OnUnassign();
    void OnAutoAssign();
    void OnVibrationSlots();
    void OnTemperatureSlots();

    [[nodiscard]] lib::gui::CListCtrlEx& GetList() { return m_list; }
    [[nodiscard]] int32_t GetMode() const { return m_mode; }

private:
    [[nodiscard]] static CProject* GetProject();
    [[nodiscard]] bool IsFilledSlotRow(int row) const;
    [[nodiscard]] CMeasurementNode* NodeOf(int row) const;
    // The row, or -1 unless exactly one row is selected.
    [[nodiscard]] int GetSingleSelectedRow() const;
    void SelectRow(int row);
    void RefillList();

    lib::gui::CListCtrlEx m_list;
    // 0 vibration slots, 1 temperature slots.
    int32_t m_mode = 0;
};

struct SResetDuplicateSlots
{
    std::set<int64_t> keys;
    int count = 0;
};

struct SAutoAssign
{
    int32_t counter = 1;
    // Slots held by measurements that the numbering leaves alone; they are not handed out again.
    std::vector<int32_t> taken;
};
