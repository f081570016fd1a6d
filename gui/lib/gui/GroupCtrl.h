#pragma once

#include "platform/ui/Wnd.h"

#include <vector>

namespace lib::gui
{

// Enables or disables groups of controls from the state of a check box or of the radio button
// chosen in a range.
class CGroupCtrl
{
public:
    static constexpr int kCheckBox = 0;
    static constexpr int kRadioRange = 1;

    struct Member
    {
        UINT controlId = 0;
        UINT radioId = 0; // 0: follows any state
        bool invert = false;
    };

    struct Group
    {
        UINT firstId = 0;
        UINT lastId = 0;
        UINT triggerId = 0;
        int kind = kCheckBox;
        std::vector<Member> members;
    };

    void SetOwner(CWnd* owner) { m_owner = owner; }
    [[nodiscard]] CWnd* GetOwner() const { return m_owner; }

    // Adds a group and returns its index.
    std::size_t AddGroup(Group group);
    [[nodiscard]] std::size_t GetGroupCount() const { return m_groups.size(); }

    // Re-evaluates every group whose radio range holds the id or whose trigger it is.
    void OnControlChanged(UINT controlId);
    // Evaluates one group for the control id; returns 1.
    int UpdateGroup(std::size_t group, UINT controlId, CWnd* owner);
    // Every group once with control id 0, as at the dialog's set-up.
    void UpdateAll();

private:
    CWnd* m_owner = nullptr;
    std::vector<Group> m_groups;
};

} // namespace lib::gui
