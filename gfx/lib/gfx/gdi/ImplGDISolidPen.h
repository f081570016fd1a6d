#pragma once

#include "gfx/lib/gfx/GFXBasePen.h"
#include "gfx/lib/gfx/gdi/ImplGDIResource.h"

namespace lib::gfx::gdi
{

class CImplGDISolidPen final : public CImplGDIResource<CGFXBasePen, HPEN>
{
public:
    [[nodiscard]] api::IGFXResource* Clone() const override { return CloneResource(*this); }
    // The null pen for no colour; else width (scaled unless fixed) of at least one unit.
    bool Realise(api::IGFX* surface) override;

    [[nodiscard]] static int DeviceWidth(double width, float scale, bool fixed);
};

} // namespace lib::gfx::gdi
