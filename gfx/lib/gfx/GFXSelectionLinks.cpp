/*
 * Keeps the list of surfaces that have a resource selected, each at most once and not owned, and
 * tells them when its device object goes.
 */
#include "gfx/lib/gfx/GFXSelectionLinks.h"

#include <algorithm>

namespace lib::gfx
{

void CGFXSelectionLinks::LinkSelection(IGFXSelectionHolder* holder)
{
    if (holder == nullptr || std::find(m_holders.begin(), m_holders.end(), holder) != m_holders.end())
        return;
    m_holders.push_back(holder);
}

void CGFXSelectionLinks::UnlinkSelection(IGFXSelectionHolder* holder)
{
    std::erase(m_holders, holder);
}

void CGFXSelectionLinks::NotifySelectionGone(api::IGFXResource* self, bool destroyed)
{
    // A holder may unlink itself while it is told.
    const std::vector<IGFXSelectionHolder*> holders = m_holders;
    // Cleared before the calls, so IsSelected is already false while the holders are told.
    if (destroyed)
        m_holders.clear();
    for (IGFXSelectionHolder* holder : holders)
        holder->OnResourceGone(self, destroyed);
}

} // namespace lib::gfx
