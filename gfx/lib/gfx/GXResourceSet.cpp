#include "gfx/lib/gfx/GXResourceSet.h"

#include "gfx/api/IGFXResourceManager.h"

namespace lib::gfx
{

CGFXID CGXResourceSet::NewUniqueId() const
{
    // The set holds far fewer ids than the 60 random bits allow: a collision is
    // rare, and drawing again keeps an earlier resource from being replaced.
    for (;;)
    {
        CGFXID id = CGFXID::NewId(static_cast<int>(m_kind));
        if (!m_entries.contains(id))
            return id;
    }
}

CGFXID CGXResourceSet::Add(api::IGFXResource* resource)
{
    if (resource == nullptr)
        return CGFXID(0, 0);
    CGFXID id(resource->GetId());
    if (!id.IsSet())
    {
        id = NewUniqueId();
        resource->SetId(id.GetLow(), id.GetHigh());
    }
    m_entries[id] = resource;
    return id;
}

void CGXResourceSet::RemoveUnfixed()
{
    std::erase_if(m_entries, [](const auto& entry) { return !entry.second->IsFixed(); });
}

api::IGFXResource* CGXResourceSet::Find(const CGFXID& id) const
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.Get();
}

std::uint64_t CGXResourceSet::AddWithId(std::uint32_t id, api::IGFXResource* resource)
{
    const CGFXID key(id, 0);
    if (resource == nullptr || id == ~std::uint32_t{0} || m_entries.contains(key))
        return api::IGFXResourceManager::NoId;
    if (resource->GetId() != key.Get())
        resource->SetId(id, 0);
    m_entries[key] = resource;
    return key.Get();
}

} // namespace lib::gfx
