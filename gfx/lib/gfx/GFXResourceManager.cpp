/*
 * Keeps brushes, fonts and pens in one set per kind and routes each call to the right set, by
 * interface type for a resource and by kind number for an id. New resources come from the creator
 * surface, or are data-only while there is none. When the creator changes, the entries are rebuilt
 * as copies made by the new surface and then realised, under the same ids. Loading and storing
 * pass through the same three sets.
 */
#include "gfx/lib/gfx/GFXResourceManager.h"

#include "core/stdex/xml/Serialize.h"
#include "gfx/api/IGFX.h"
#include "gfx/lib/gfx/ImplNakedResource.h"

#include <memory>

namespace lib::gfx
{

CGXResourceSet& CGFXResourceManager::GetSet(GFXKind kind)
{
    switch (kind)
    {
    case GFXKind::Brush:
        return m_brushes;
    case GFXKind::Font:
        return m_fonts;
    case GFXKind::Pen:
        return m_pens;
    }
    // Reached only by a value outside the enumeration; a reference has to be returned even then.
    return m_brushes;
}

// A null resource fails every cast and gives null, which is how Add, Create and AddWithId turn
// null away.
CGXResourceSet* CGFXResourceManager::SetOf(const api::IGFXResource* resource)
{
    if (dynamic_cast<const api::IGFXBrush*>(resource) != nullptr)
        return &m_brushes;
    if (dynamic_cast<const api::IGFXPen*>(resource) != nullptr)
        return &m_pens;
    if (dynamic_cast<const api::IGFXFont*>(resource) != nullptr)
        return &m_fonts;
    return nullptr;
}

// Takes a plain int because the kind may come from the top byte of an arbitrary id. None, for
// example, yields 255 and so finds no set.
CGXResourceSet* CGFXResourceManager::SetOfKind(int kind)
{
    switch (kind)
    {
    case static_cast<int>(GFXKind::Brush):
        return &m_brushes;
    case static_cast<int>(GFXKind::Font):
        return &m_fonts;
    case static_cast<int>(GFXKind::Pen):
        return &m_pens;
    default:
        return nullptr;
    }
}

std::uint64_t CGFXResourceManager::Add(api::IGFXResource* resource)
{
    CGXResourceSet* set = SetOf(resource);
    if (set == nullptr)
        return NoId;
    return set->Add(resource).Get();
}

api::IGFXResource* CGFXResourceManager::CreateOfKind(GFXKind kind)
{
    switch (kind)
    {
    case GFXKind::Brush:
        return CreateBrush();
    case GFXKind::Font:
        return CreateFont();
    case GFXKind::Pen:
        return CreatePen();
    }
    return nullptr;
}

api::IGFXResource* CGFXResourceManager::Create(const api::IGFXResource* resource)
{
    const CGXResourceSet* set = SetOf(resource);
    if (set == nullptr)
        return nullptr;
    api::IGFXResource* copy = CreateOfKind(set->GetKind());
    if (copy == nullptr)
        return nullptr;
    if (!copy->CopyFrom(resource))
    {
        // The copy has no reference yet, so taking one and releasing it destroys the failed copy.
        copy->AddRef();
        copy->Release();
        return nullptr;
    }
    // With the id reset, a later Add draws a new one; under the source's id the copy would replace
    // the source's entry.
    copy->ResetId();
    // This reference belongs to the caller, who has to release it.
    copy->AddRef();
    return copy;
}

int CGFXResourceManager::Remove(api::IGFXResource*)
{
    return 0;
}

api::IGFXResource* CGFXResourceManager::Find(std::uint64_t id, int kind)
{
    const CGXResourceSet* set = SetOfKind(kind);
    return set == nullptr ? nullptr : set->Find(CGFXID(id));
}

// The kind is read from the id's top byte. Ids from AddWithId have 0 there, so this overload looks
// for them among the brushes; a font or pen with such an id needs the overload that takes the
// kind.
api::IGFXResource* CGFXResourceManager::Find(std::uint64_t id)
{
    return Find(id, CGFXID(id).GetKind());
}

std::uint64_t CGFXResourceManager::AddWithId(std::uint32_t id, api::IGFXResource* resource, int fixed)
{
    CGXResourceSet* set = SetOf(resource);
    if (set == nullptr)
        return NoId;
    // A fixed resource survives the clearing before a load and is left out when storing.
    if (fixed)
        resource->SetFixed(1);
    return set->AddWithId(id, resource);
}

api::IGFXBrush* CGFXResourceManager::CreateBrush()
{
    if (m_creator != nullptr)
        return m_creator->CreateBrush();
    // The pointer is released with no reference taken; whoever receives the brush takes the first
    // one. Fonts and pens follow the same rule.
    return std::make_unique<CGFXNakedBrush>().release();
}

api::IGFXFont* CGFXResourceManager::CreateFont()
{
    if (m_creator != nullptr)
        return m_creator->CreateFont();
    return std::make_unique<CGFXNakedFont>().release();
}

api::IGFXPen* CGFXResourceManager::CreatePen()
{
    if (m_creator != nullptr)
        return m_creator->CreatePen();
    return std::make_unique<CGFXNakedPen>().release();
}

// Stops at the first resource that cannot be realised, so after a 0 the later ones have not been
// tried. An exception also ends as 0.
int CGFXResourceManager::RealiseAll(api::IGFX* surface)
{
    try
    {
        for (CGXResourceSet* set : {&m_brushes, &m_fonts, &m_pens})
        {
            for (auto& [id, resource] : set->GetEntries())
            {
                if (!resource->Realise(surface))
                    return 0;
            }
        }
        return 1;
    }
    catch (...)
    {
        return 0;
    }
}

void CGFXResourceManager::Recreate(CGXResourceSet& set)
{
    for (auto& [id, resource] : set.GetEntries())
    {
        CRefPtr<api::IGFXResource> fresh(CreateOfKind(set.GetKind()));
        if (!fresh || !fresh->CopyFrom(resource.Get()))
            continue; // the reference of `fresh` destroys the failed copy
        // The old resource is marked before the assignment, which may drop its last reference.
        // Only the mapped value changes, so the keys and the running iteration stay valid.
        resource->MarkReplaced();
        resource = fresh;
    }
}

int CGFXResourceManager::SetCreator(api::IGFX* surface)
{
    // A surface calls this at the start of each pass; the early return keeps the resources from
    // being rebuilt every time.
    if (surface == m_creator)
        return 1;
    // Set before Recreate, because CreateOfKind makes the new resources through this pointer.
    m_creator = surface;
    if (m_creator == nullptr)
        return 1;
    try
    {
        Recreate(m_brushes);
        Recreate(m_fonts);
        Recreate(m_pens);
        RealiseAll(m_creator);
        return 1;
    }
    catch (...)
    {
        return 0;
    }
}

int CGFXResourceManager::Serialize(stdex::xml::CSerialize* cursor)
{
    if (cursor == nullptr || cursor->GetCurrent() == nullptr)
        return 0;
    const stdex::xml::CSelect resources(cursor, u"resources");
    if (!resources.IsSelected())
        return 1;
    if (cursor->IsLoading())
    {
        // Cleared only after the element was found, so a document without it leaves the present
        // resources in place.
        m_brushes.RemoveUnfixed();
        m_pens.RemoveUnfixed();
        m_fonts.RemoveUnfixed();
    }
    SerializeSet(cursor, u"brushes", m_brushes);
    SerializeSet(cursor, u"pens", m_pens);
    SerializeSet(cursor, u"fonts", m_fonts);
    return 1;
}

bool CGFXResourceManager::SerializeSet(stdex::xml::CSerialize* cursor, const char16_t* name,
                                       CGXResourceSet& set)
{
    const stdex::xml::CSelect element(cursor, name);
    if (!element.IsSelected())
        return false;
    set.Serialize(cursor);
    return true;
}

} // namespace lib::gfx
