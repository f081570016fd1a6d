#pragma once

#include "core/lib/utils/RefPtr.h"
#include "core/stdex/xml/ISerialize.h"
#include "gfx/api/IGFXResource.h"
#include "gfx/lib/gfx/GFXID.h"

#include <map>

namespace lib::gfx
{

class CGFXResourceManager;

// The resources of one kind, by id; every entry holds one reference.
class CGXResourceSet : public stdex::xml::ISerialize
{
public:
    using Map = std::map<CGFXID, CRefPtr<api::IGFXResource>>;

    CGXResourceSet(GFXKind kind, CGFXResourceManager* owner)
        : m_kind(kind)
        , m_owner(owner)
    {
    }
    CGXResourceSet(const CGXResourceSet&) = delete;
    CGXResourceSet& operator=(const CGXResourceSet&) = delete;
    ~CGXResourceSet() override = default;

    // At the set's element: storing, one child element per resource that is
    // neither fixed nor unreferenced; loading, every child element (whatever
    // its name) read into a new resource of the set's kind and entered under
    // the id it read. Nothing loads without an owner.
    int Serialize(stdex::xml::CSerialize* cursor) override;

    // A resource without id gets a new one; an entry under the same id is replaced.
    // Null gives (0, 0) and changes nothing.
    CGFXID Add(api::IGFXResource* resource);
    void Clear() { m_entries.clear(); }
    void RemoveUnfixed();
    [[nodiscard]] api::IGFXResource* Find(const CGFXID& id) const;
    // NoId when the id is -1 or taken.
    std::uint64_t AddWithId(std::uint32_t id, api::IGFXResource* resource);

    [[nodiscard]] GFXKind GetKind() const { return m_kind; }
    [[nodiscard]] CGFXResourceManager* GetOwner() const { return m_owner; }
    [[nodiscard]] Map& GetEntries() { return m_entries; }
    [[nodiscard]] const Map& GetEntries() const { return m_entries; }

private:
    CGFXID NewUniqueId() const;
    int StoreEntries(stdex::xml::CSerialize* cursor);
    int LoadEntries(stdex::xml::CSerialize* cursor);

    Map m_entries;
    GFXKind m_kind;
    CGFXResourceManager* m_owner;
};

} // namespace lib::gfx
