/*
 * Stores the resources of one kind in a map and reads and writes them as child elements. A
 * resource enters under its own id, a newly drawn one, a fixed 32-bit number or the id it loads.
 * Loading needs the owner, which makes the prototype that is cloned for each child.
 */
#include "gfx/lib/gfx/GXResourceSet.h"

#include "core/stdex/xml/Serialize.h"
#include "gfx/lib/gfx/GFXResourceManager.h"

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
    // An id the resource already has is kept, so adding it twice leaves one entry; a new id is
    // written back so that resource and key agree.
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
    // Erasing an entry drops the set's reference only; a resource held elsewhere lives on.
    std::erase_if(m_entries, [](const auto& entry) { return !entry.second->IsFixed(); });
}

api::IGFXResource* CGXResourceSet::Find(const CGFXID& id) const
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.Get();
}

std::uint64_t CGXResourceSet::AddWithId(std::uint32_t id, api::IGFXResource* resource)
{
    // The number becomes the low half and the high half is 0, so 7 is stored as id 7 with no kind
    // in its top byte. A taken id is refused here, whereas Add replaces the entry.
    const CGFXID key(id, 0);
    if (resource == nullptr || id == ~std::uint32_t{0} || m_entries.contains(key))
        return api::IGFXResourceManager::NoId;
    if (resource->GetId() != key.Get())
        resource->SetId(id, 0);
    m_entries[key] = resource;
    return key.Get();
}

int CGXResourceSet::Serialize(stdex::xml::CSerialize* cursor)
{
    if (cursor == nullptr || cursor->GetCurrent() == nullptr)
        return 0;
    return cursor->IsStoring() ? StoreEntries(cursor) : LoadEntries(cursor);
}

int CGXResourceSet::StoreEntries(stdex::xml::CSerialize* cursor)
{
    const char16_t* name = m_kind == GFXKind::Brush ? u"brush" : m_kind == GFXKind::Pen ? u"pen" : u"font";
    for (const auto& [id, resource] : m_entries)
    {
        if (resource->IsFixed() || resource->GetRefCount() == 0)
            continue;
        const stdex::xml::CSelect element(cursor, name);
        if (element.IsSelected())
            resource->Serialize(cursor);
    }
    return 1;
}

int CGXResourceSet::LoadEntries(stdex::xml::CSerialize* cursor)
{
    if (m_owner == nullptr)
        return 0;
    // Made by the owner, so the loaded resources have the type that its present creator produces.
    const CRefPtr<api::IGFXResource> prototype(m_owner->CreateOfKind(m_kind));
    if (!prototype)
        return 0;
    for (stdex::xml::xmliterator child(cursor->GetCurrent()); child.IsValid(); child.Next())
    {
        CRefPtr<api::IGFXResource> loaded(prototype->Clone());
        // A resource without an id of its own has no place in the set.
        if (!loaded || !loaded->SerializeElement(cursor, child.Get()) || loaded->GetId() == CGFXID::None)
            continue;
        // When two children carry the same id, the later one replaces the earlier. Rejected clones
        // are released as the loop goes on.
        m_entries[CGFXID(loaded->GetId())] = loaded;
    }
    return 1;
}

} // namespace lib::gfx
