#pragma once

#include "gfx/api/IGFXResourceManager.h"
#include "gfx/lib/gfx/GXResourceSet.h"

namespace lib::gfx
{

// Brushes, fonts and pens by id, made through a creating surface (or as
// data-only resources while there is none).
class CGFXResourceManager : public api::IGFXResourceManager, public stdex::xml::ISerialize
{
public:
    CGFXResourceManager() = default;
    CGFXResourceManager(const CGFXResourceManager&) = delete;
    CGFXResourceManager& operator=(const CGFXResourceManager&) = delete;
    ~CGFXResourceManager() override = default;

    std::uint64_t Add(api::IGFXResource* resource) override;
    [[nodiscard]] api::IGFXResource* Create(const api::IGFXResource* resource) override;
    int Remove(api::IGFXResource* resource) override;
    [[nodiscard]] api::IGFXResource* Find(std::uint64_t id, int kind) override;
    [[nodiscard]] api::IGFXResource* Find(std::uint64_t id) override;
    std::uint64_t AddWithId(std::uint32_t id, api::IGFXResource* resource, int fixed) override;
    [[nodiscard]] api::IGFXBrush* CreateBrush() override;
    [[nodiscard]] api::IGFXFont* CreateFont() override;
    [[nodiscard]] api::IGFXPen* CreatePen() override;
    int RealiseAll(api::IGFX* surface) override;
    [[nodiscard]] api::IGFX* GetCreator() override { return m_creator; }
    int SetCreator(api::IGFX* surface) override;

    // The element "resources" with "brushes", "pens" and "fonts"; loading first
    // drops every resource that is not fixed. 1, also when the element is missing.
    int Serialize(stdex::xml::CSerialize* cursor) override;
    // The set at the child element of that name; false when there is none.
    bool SerializeSet(stdex::xml::CSerialize* cursor, const char16_t* name, CGXResourceSet& set);

    [[nodiscard]] CGXResourceSet& GetSet(GFXKind kind);
    // A new resource of the kind, through the creator when there is one.
    [[nodiscard]] api::IGFXResource* CreateOfKind(GFXKind kind);

private:
    // The set of the resource's kind, by its interface type; null for none.
    CGXResourceSet* SetOf(const api::IGFXResource* resource);
    CGXResourceSet* SetOfKind(int kind);
    void Recreate(CGXResourceSet& set);

    api::IGFX* m_creator = nullptr;
    CGXResourceSet m_brushes{GFXKind::Brush, this};
    CGXResourceSet m_fonts{GFXKind::Font, this};
    CGXResourceSet m_pens{GFXKind::Pen, this};
};

} // namespace lib::gfx
