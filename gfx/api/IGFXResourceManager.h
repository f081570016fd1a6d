#pragma once

#include "gfx/api/IGFXResource.h"

#include <cstdint>

namespace api
{

class IGFX;

// Keeps brushes, fonts and pens by id and makes them through a creating surface.
class IGFXResourceManager
{
public:
    static constexpr std::uint64_t NoId = ~std::uint64_t{0};

    virtual ~IGFXResourceManager() = default;

    // Into the set of its kind; the resource's id, or NoId for null or an unknown kind.
    virtual std::uint64_t Add(IGFXResource* resource) = 0;
    // A copy of the resource made by the creator, without id, with one reference.
    [[nodiscard]] virtual IGFXResource* Create(const IGFXResource* resource) = 0;
    // Removes nothing: 0.
    virtual int Remove(IGFXResource* resource) = 0;
    [[nodiscard]] virtual IGFXResource* Find(std::uint64_t id, int kind) = 0;
    // The kind is the id's top byte.
    [[nodiscard]] virtual IGFXResource* Find(std::uint64_t id) = 0;
    virtual std::uint64_t AddWithId(std::uint32_t id, IGFXResource* resource, int fixed) = 0;
    [[nodiscard]] virtual IGFXBrush* CreateBrush() = 0;
    [[nodiscard]] virtual IGFXFont* CreateFont() = 0;
    [[nodiscard]] virtual IGFXPen* CreatePen() = 0;
    // Realises every resource on the surface; 0 at the first failure.
    virtual int RealiseAll(IGFX* surface) = 0;
    [[nodiscard]] virtual IGFX* GetCreator() = 0;
    // A new creator re-creates every resource through it.
    virtual int SetCreator(IGFX* surface) = 0;
};

} // namespace api
