#pragma once

#include "core/lib/utils/RefPtr.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/Messages.h"

#include <initializer_list>

class CBaseWizard;
class CComboBox;
class CMachineTreeCtrl;
class CMeasurementNode;
class CProject;
class CWnd;

// What the pages of the new-node wizards share: the name page, the target page with its plain machine
// tree, and the small control readings of the pages.
class CNodeWizardPages
{
public:
    static constexpr int kNameEdit = 1004;
    static constexpr int kDescriptionEdit = 1005;
    static constexpr int kTreePlace = 1015;
    // The edits keep what a buffer of 260 characters holds.
    static constexpr int kMaxFieldLength = 259;
    // Storage slots are instrument slots below 1000: a longer number would read as a temperature slot.
    static constexpr int kMaxSlotDigits = 3;

    // The name and description that a name page edits.
    struct SNameFields
    {
        CString name;
        CString description;
    };

    // The current project of the application, or null.
    [[nodiscard]] static CProject* GetCurrentProject();

    // Adds the wizard's dialog pages, named "1", "2" ... in their order, and shows the first.
    static void StartPages(CBaseWizard& wizard, std::initializer_list<int> pageIds);
    // The page of a relayed message, its dialog texts applied once it is created; null for no window.
    [[nodiscard]] static CWnd* GetCallbackPage(HWND pageWindow, int pageId, UINT message, WPARAM wParam);
    // One relayed message of a target page without further rules: the tree made on WM_INITDIALOG, its
    // selected node taken as the parent.
    static void HandleTargetPage(CMachineTreeCtrl& tree, CWnd& page, UINT message, WPARAM wParam,
                                 LPARAM lParam, CMeasurementNode*& parent);

    [[nodiscard]] static bool IsPageCode(UINT message, WPARAM wParam, UINT code);
    [[nodiscard]] static bool IsClick(UINT message, WPARAM wParam, int id);
    [[nodiscard]] static bool IsEditChange(UINT message, WPARAM wParam, int id);
    // A command or a notification of the control.
    [[nodiscard]] static bool IsFromControl(UINT message, WPARAM wParam, LPARAM lParam, int id);

    // One relayed message of a name page (edits 1004 and 1005).
    static void HandleNamePage(CBaseWizard& wizard, CWnd& page, UINT message, WPARAM wParam, LPARAM lParam,
                               SNameFields& fields);

    // A machine tree in its plain form (no columns, no label editing, no dragging) over the place of the
    // page's control 1015, with id 1015; false when it could not be made.
    [[nodiscard]] static bool CreatePlainTree(CMachineTreeCtrl& tree, CWnd& page);
    // The target page's tree filled with the project (measurements shown, their children not), the
    // proposed parent selected.
    static void CreateTargetTree(CMachineTreeCtrl& tree, CWnd& page, CProject* project,
                                 const CMeasurementNode* parent);
    // Whether the tree has a selected item; its node (null for the project's name item) goes to node.
    [[nodiscard]] static bool GetTreeSelection(const CMachineTreeCtrl& tree, CMeasurementNode** node);

    // The text of a direction code (free, axial, horizontal, vertical).
    [[nodiscard]] static CString DirectionText(int direction);
    [[nodiscard]] static CString GetText(const CWnd& page, int id);
    // The edit read as an integer; -1 when it is empty.
    [[nodiscard]] static int ReadSlot(const CWnd& page, int id);
    static void LimitSlotEdit(CWnd& page, int id);
    // A level edit: its value, or LEVEL_NOT_SET when it is empty.
    [[nodiscard]] static double ReadLevel(const CWnd& page, int id);
    // A level as its edit shows it: "%.1f", nothing for a level that is not set.
    [[nodiscard]] static CString FormatLevel(double level);
    static void EnableControl(CWnd& page, int id, bool enable);
    static void ShowControl(CWnd& page, int id, bool show);

    [[nodiscard]] static CComboBox* GetCombo(const CWnd& page, int id);
    // The item data of the selected entry, or fallback without a selection.
    [[nodiscard]] static int GetSelectedData(const CWnd& page, int id, int fallback);

    // Releases the reference held in the slot and clears it.
    template <class T>
    static void ReleaseRefPtr(CRefPtr<T>& slot)
    {
        slot.Reset();
    }

    // The slot holds a reference to the node from now on; the old node is released.
    static void AssignNodeRef(CRefPtr<CMeasurementNode>& slot, CMeasurementNode* node) { slot = node; }
};
