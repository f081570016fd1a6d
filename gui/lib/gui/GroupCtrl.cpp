/*
 * Enables or disables the members of each group from a state read afresh from the owner's
 * controls, with nothing cached between calls. OnControlChanged picks the groups an id concerns
 * and UpdateAll takes them all; both leave the work to UpdateGroup, which does nothing without an
 * owner window.
 */
#include "gui/lib/gui/GroupCtrl.h"

namespace lib::gui
{
namespace
{

bool IsChecked(const CWnd* control)
{
    return control != nullptr && control->SendMessage(BM_GETCHECK) != 0;
}

} // namespace

std::size_t CGroupCtrl::AddGroup(Group group)
{
    m_groups.push_back(std::move(group));
    return m_groups.size() - 1;
}

void CGroupCtrl::OnControlChanged(UINT controlId)
{
    for (std::size_t i = 0; i < m_groups.size(); ++i)
    {
        const Group& group = m_groups[i];
        const bool inRange = group.firstId <= controlId && controlId <= group.lastId;
        if (inRange || group.triggerId == controlId)
        {
            UpdateGroup(i, controlId, m_owner);
        }
    }
}

int CGroupCtrl::UpdateGroup(std::size_t index, UINT controlId, CWnd* owner)
{
    if (owner == nullptr || owner->m_hWnd == nullptr || index >= m_groups.size())
    {
        return 1;
    }
    const Group& group = m_groups[index];
    bool state = false;
    if (group.kind == kCheckBox)
    {
        const CWnd* trigger = owner->GetDlgItem(static_cast<int>(group.triggerId));
        // A ticked check box that is itself disabled counts as off.
        state = IsChecked(trigger) && (trigger->GetStyle() & WS_DISABLED) == 0;
    }
    else if (group.kind == kRadioRange)
    {
        state = IsChecked(owner->GetDlgItem(static_cast<int>(controlId)));
    }
    for (const Member& member : group.members)
    {
        CWnd* control = owner->GetDlgItem(static_cast<int>(member.controlId));
        if (control == nullptr)
        {
            continue;
        }
        // Both halves must hold: a member with radioId 5 is off when control 7 is chosen, even if
        // invert makes the first half true.
        const bool on =
            (member.invert ? !state : state) && (member.radioId == 0 || member.radioId == controlId);
        control->EnableWindow(on ? TRUE : FALSE);
    }
    return 1;
}

void CGroupCtrl::UpdateAll()
{
    for (std::size_t i = 0; i < m_groups.size(); ++i)
    {
        UpdateGroup(i, 0, m_owner);
    }
}

} // namespace lib::gui
