#pragma once

#include "gfx/lib/gfx/GFXBaseBrush.h"
#include "gfx/lib/gfx/gdi/ImplGDIResource.h"

namespace lib::gfx::gdi
{

// A brush does not depend on the scale: once made it is kept.
class CImplGDISolidBrush final : public CImplGDIResource<CGFXBaseBrush, HBRUSH>
{
public:
    [[nodiscard]] api::IGFXResource* Clone() const override { return CloneResource(*this); }
    bool Realise(api::IGFX* surface) override;
};

} // namespace lib::gfx::gdi
